// Limb arithmetic against GMP on the same numbers. Every iteration times our operation
// (building and freeing its List<Nat> result included) and then the GMP baseline; the
// reported time is ours, and the counter `ratio` is our total time over GMP's.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "lib/Precision.hpp"

namespace {

namespace P = QZBrastovin::Precision;
using core::List;
using core::Nat;
using Clock = std::chrono::steady_clock;

struct Operand {
  List<Nat> limbs;
  std::vector<std::uint32_t> words;
  mpz_t value;

  Operand(std::size_t length, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    words.resize(length);
    for (std::uint32_t& w : words) w = static_cast<std::uint32_t>(rng());
    words.back() |= 1u;  // normalised, so both sides see the same length
    limbs.assign(words.begin(), words.end());
    mpz_init(value);
    mpz_import(value, words.size(), -1, 4, 0, 0, words.data());
  }
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;
  ~Operand() { mpz_clear(value); }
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
    benchmark::ClobberMemory();
    const auto end = Clock::now();
    const double oursTime = std::chrono::duration<double>(middle - start).count();
    oursSeconds += oursTime;
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(oursTime);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["gmp_us"] = baselineSeconds / iterations * 1e6;
  state.counters["ratio"] = oursSeconds / baselineSeconds;
}

void BM_Mul10kLimbs(benchmark::State& state) {
  const Operand a(10'000, 1);
  const Operand b(10'000, 2);
  mpz_t product;
  mpz_init(product);
  compare(
      state,
      [&] {
        List<Nat> r = P::mul(a.limbs, b.limbs);
        benchmark::DoNotOptimize(r.data());
      },
      [&] { mpz_mul(product, a.value, b.value); });
  mpz_clear(product);
}
BENCHMARK(BM_Mul10kLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AddMillionLimbs(benchmark::State& state) {
  const Operand a(1'000'000, 3);
  const Operand b(1'000'000, 4);
  mpz_t total;
  mpz_init(total);
  compare(
      state,
      [&] {
        List<Nat> r = P::add(a.limbs, b.limbs);
        benchmark::DoNotOptimize(r.data());
      },
      [&] { mpz_add(total, a.value, b.value); });
  mpz_clear(total);
}
BENCHMARK(BM_AddMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DivSmallMillionLimbs(benchmark::State& state) {
  const Operand a(1'000'000, 5);
  const std::uint32_t divisor = 4'294'967'291u;
  mpz_t quotient;
  mpz_t remainder;
  mpz_inits(quotient, remainder, nullptr);
  compare(
      state,
      [&] {
        std::optional<P::DivReceipt> r = P::divSmall(a.limbs, divisor);
        benchmark::DoNotOptimize(r->quotient.data());
      },
      [&] { mpz_tdiv_qr_ui(quotient, remainder, a.value, divisor); });
  mpz_clears(quotient, remainder, nullptr);
}
BENCHMARK(BM_DivSmallMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ToNatMillionLimbs(benchmark::State& state) {
  const Operand a(1'000'000, 6);
  mpz_t value;
  mpz_init(value);
  compare(
      state,
      [&] {
        Nat n = P::toNat(a.limbs);
        benchmark::DoNotOptimize(n);
      },
      [&] { mpz_import(value, a.words.size(), -1, 4, 0, 0, a.words.data()); });
  mpz_clear(value);
}
BENCHMARK(BM_ToNatMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Limbs of 2^64 or more take the general path; the baseline imports as many bits.
void BM_ToNatGiantMillionLimbs(benchmark::State& state) {
  const Operand bits(3'000'000, 7);
  List<Nat> limbs;
  limbs.reserve(1'000'000);
  for (std::size_t i = 0; i < 1'000'000; ++i) {
    limbs.push_back((Nat(bits.words[3 * i + 2]) << 64) +
                    Nat((std::uint64_t{bits.words[3 * i + 1]} << 32) | bits.words[3 * i]) +
                    (Nat(1) << 64));
  }
  mpz_t value;
  mpz_init(value);
  compare(
      state,
      [&] {
        Nat n = P::toNat(limbs);
        benchmark::DoNotOptimize(n);
      },
      [&] { mpz_import(value, bits.words.size(), -1, 4, 0, 0, bits.words.data()); });
  mpz_clear(value);
}
BENCHMARK(BM_ToNatGiantMillionLimbs)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
