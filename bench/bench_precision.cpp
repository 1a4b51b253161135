// Limb arithmetic against GMP on the same numbers. Every iteration times our operation
// (building and freeing its List<Nat> result included) and then the GMP baseline; the
// reported time is ours, and the counter `ratio` is our total time over GMP's.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include <QZBrastovin/Precision.hpp>
#include <QZBrastovin/core/Mpz.hpp>

namespace core = QZBrastovin::core;

namespace {

namespace P = QZBrastovin::Precision;
using core::List;
using core::Nat;
using core::detail::Mpz;
using Clock = std::chrono::steady_clock;

// One random operand in three forms over the same 32-bit words: Nat limbs for our side, the raw
// words for reimporting, and a GMP value for the baseline.
struct Operand {
  List<Nat> limbs;
  std::vector<std::uint32_t> words;
  Mpz value;

  Operand(std::size_t length, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    words.resize(length);
    for (std::uint32_t& w : words) w = static_cast<std::uint32_t>(rng());
    // A nonzero top word means GMP's size equals the limb count.
    words.back() |= 1u;  // normalised, so both sides see the same length
    limbs.assign(words.begin(), words.end());
    // The words go least significant first (order -1), four bytes each, in native byte order, with
    // no nail bits.
    mpz_import(value.get(), words.size(), -1, 4, 0, 0, words.data());
  }
};

// Runs `ours` and `baseline` once per iteration, reports our time and the ratio.
template <class Ours, class Baseline>
void compare(benchmark::State& state, Ours ours, Baseline baseline) {
  double oursSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours();
    const auto middle = Clock::now();
    baseline();
    // Keeps the baseline's writes to memory from being dropped or moved past the end time.
    benchmark::ClobberMemory();
    const auto end = Clock::now();
    const double oursTime = std::chrono::duration<double>(middle - start).count();
    oursSeconds += oursTime;
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
    // With UseManualTime at registration, the reported time is ours alone; GMP's time goes only
    // into the counters.
    state.SetIterationTime(oursTime);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["gmp_us"] = baselineSeconds / iterations * 1e6;
  // This divides totals, not per-iteration means: 3 s ours against 1.5 s for GMP gives 2.
  state.counters["ratio"] = oursSeconds / baselineSeconds;
}

void BM_Mul10kLimbs(benchmark::State& state) {
  const Operand a(10'000, 1);
  const Operand b(10'000, 2);
  // The GMP result is constructed once, outside the loop, while our side builds and frees its List
  // in every iteration.
  Mpz product;
  compare(
      state,
      [&] {
        List<Nat> r = P::mul(a.limbs, b.limbs);
        benchmark::DoNotOptimize(r.data());
      },
      [&] { mpz_mul(product.get(), a.value.get(), b.value.get()); });
}
BENCHMARK(BM_Mul10kLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AddMillionLimbs(benchmark::State& state) {
  const Operand a(1'000'000, 3);
  const Operand b(1'000'000, 4);
  Mpz total;
  compare(
      state,
      [&] {
        List<Nat> r = P::add(a.limbs, b.limbs);
        benchmark::DoNotOptimize(r.data());
      },
      [&] { mpz_add(total.get(), a.value.get(), b.value.get()); });
}
BENCHMARK(BM_AddMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DivSmallMillionLimbs(benchmark::State& state) {
  const Operand a(1'000'000, 5);
  // A single-word divisor below 2^32, the same for both sides.
  const std::uint32_t divisor = 4'294'967'291u;
  Mpz quotient, remainder;
  compare(
      state,
      [&] {
        std::optional<P::DivReceipt> r = P::divSmall(a.limbs, divisor);
        benchmark::DoNotOptimize(r->quotient.data());
      },
      [&] { mpz_tdiv_qr_ui(quotient.get(), remainder.get(), a.value.get(), divisor); });
}
BENCHMARK(BM_DivSmallMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ToNatMillionLimbs(benchmark::State& state) {
  // Every limb is below 2^32, and the baseline imports the same words into GMP.
  const Operand a(1'000'000, 6);
  Mpz value;
  compare(
      state,
      [&] {
        Nat n = P::toNat(a.limbs);
        benchmark::DoNotOptimize(n);
      },
      [&] { mpz_import(value.get(), a.words.size(), -1, 4, 0, 0, a.words.data()); });
}
BENCHMARK(BM_ToNatMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Limbs of 2^64 or more take the general path; the baseline imports as many bits.
void BM_ToNatGiantMillionLimbs(benchmark::State& state) {
  // 3,000,000 random words feed a million limbs, and the baseline imports all of them as one
  // number.
  const Operand bits(3'000'000, 7);
  List<Nat> limbs;
  limbs.reserve(1'000'000);
  // Limb i is words[3i] + words[3i+1]·2^32 + words[3i+2]·2^64, plus 2^64, so even a limb whose two
  // upper words are zero is at least 2^64: words 5, 0, 0 give 2^64 + 5.
  for (std::size_t i = 0; i < 1'000'000; ++i) {
    limbs.push_back((Nat(bits.words[3 * i + 2]) << 64) +
                    Nat((std::uint64_t{bits.words[3 * i + 1]} << 32) | bits.words[3 * i]) +
                    (Nat(1) << 64));
  }
  Mpz value;
  compare(
      state,
      [&] {
        Nat n = P::toNat(limbs);
        benchmark::DoNotOptimize(n);
      },
      [&] { mpz_import(value.get(), bits.words.size(), -1, 4, 0, 0, bits.words.data()); });
}
BENCHMARK(BM_ToNatGiantMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
