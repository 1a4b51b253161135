// Word-range Nat and Int arithmetic against plain machine-word arithmetic on the same operands,
// timed in the same iteration; the counter `ratio` is the Nat (or Int) time over the word time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace core = QZBrastovin::core;

namespace {

// Operand pairs per array; each timed loop runs over all of them, and the counters divide by
// iterations times this count.
constexpr std::size_t kCount = 4096;

std::vector<std::uint64_t> operands(std::uint32_t seed) {
  std::mt19937_64 random(seed);
  std::vector<std::uint64_t> values(kCount);
  // Shifting off 33 of 64 bits leaves values below 2^31, so sums stay below 2^32 and products
  // below 2^62, inside both uint64_t and int64_t.
  for (auto& value : values) value = random() >> 33;  // products and sums stay in the word
  return values;
}

template <class Number, class Word, class Operation>
void compareWithWord(benchmark::State& state, Operation operation) {
  // Seeds 1 and 2 give fixed, different left and right operands on every run.
  const auto rawLeft = operands(1), rawRight = operands(2);
  std::vector<Word> wordLeft(rawLeft.begin(), rawLeft.end());
  std::vector<Word> wordRight(rawRight.begin(), rawRight.end());
  std::vector<Number> left, right;
  // The numbers are built from the same word values, outside the timed loop, so both sides compute
  // on equal operands.
  for (std::size_t i = 0; i < kCount; ++i) {
    left.emplace_back(wordLeft[i]);
    right.emplace_back(wordRight[i]);
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration numberTime{}, wordTime{};
  // The benchmark's own time covers both loops; the two durations below split it between the
  // sides.
  for (auto _ : state) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < kCount; ++i) {
      Number result = operation(left[i], right[i]);
      benchmark::DoNotOptimize(result);
    }
    const auto middle = Clock::now();
    for (std::size_t i = 0; i < kCount; ++i) {
      Word result = operation(wordLeft[i], wordRight[i]);
      benchmark::DoNotOptimize(result);
    }
    const auto end = Clock::now();
    numberTime += middle - start;
    wordTime += end - middle;
  }
  const double operations = static_cast<double>(state.iterations()) * kCount;
  const auto nanoseconds = [](Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
  };
  state.counters["number_ns"] = nanoseconds(numberTime) / operations;
  state.counters["word_ns"] = nanoseconds(wordTime) / operations;
  // For example, 40 ms on Nat against 2 ms on words over the same iterations gives a ratio of 20.
  state.counters["ratio"] = nanoseconds(numberTime) / nanoseconds(wordTime);
}

// Generic lambdas, so one operation serves both the number type and the machine word.
const auto add = [](const auto& a, const auto& b) { return a + b; };
const auto multiply = [](const auto& a, const auto& b) { return a * b; };

void NatAdditionVsUint64(benchmark::State& state) {
  compareWithWord<core::Nat, std::uint64_t>(state, add);
}
void NatMultiplicationVsUint64(benchmark::State& state) {
  compareWithWord<core::Nat, std::uint64_t>(state, multiply);
}
void IntAdditionVsInt64(benchmark::State& state) {
  compareWithWord<core::Int, std::int64_t>(state, add);
}
void IntMultiplicationVsInt64(benchmark::State& state) {
  compareWithWord<core::Int, std::int64_t>(state, multiply);
}

BENCHMARK(NatAdditionVsUint64);
BENCHMARK(NatMultiplicationVsUint64);
BENCHMARK(IntAdditionVsInt64);
BENCHMARK(IntMultiplicationVsInt64);

}  // namespace

BENCHMARK_MAIN();
