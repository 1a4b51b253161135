// Derivative and structural equality of symbolic expressions on a deep tree (a chain of
// sums and products, one level per node) and on a wide tree (a balanced tree of sums), at
// 10^4, 10^5 and 10^6 nodes. Linear work shows as a constant time per node across sizes;
// the fitted complexity is reported as O(N) with its coefficient. Also the equality of two
// wide shared DAGs built apart, with the peak heap it takes next to the heap of its inputs.
// And long leaves met at every level: equality against a tree holding an equal copy of the
// leaf, and the derivative by the leaf's own name, each against a baseline timed in the same
// iteration. Then the same over a sweep of leaf sizes, against the smallest leaf: equality with
// the leaf shared on both sides or on one side only (a new copy at every level on the other),
// and the derivative with one name met at every level or a name of its own at every level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include <QZBrastovin/core/Mpz.hpp>
#include "bench/HeapSupport.hpp"
#include "tests/PeakHeap.hpp"

namespace core = QZBrastovin::core;

namespace {

using QZBrastovin::Foundation::Symbolic::Expr;
namespace S = QZBrastovin::Foundation::Symbolic;

// Alternating add and mul, each level with a symbol on the right: about 2n nodes.
Expr deepTree(std::int64_t levels) {
  Expr e = Expr::symbol("x");
  for (std::int64_t i = 0; i < levels; ++i) {
    e = (i % 2 == 0) ? Expr::add(std::move(e), Expr::symbol("x"))
                     : Expr::mul(std::move(e), Expr::symbol("y"));
  }
  return e;
}

// A balanced tree of adds over n leaves, built level by level: about 2n nodes.
Expr wideTree(std::int64_t leaves) {
  std::vector<Expr> level;
  level.reserve(static_cast<std::size_t>(leaves));
  for (std::int64_t i = 0; i < leaves; ++i) {
    level.push_back(i % 2 == 0 ? Expr::symbol("x") : Expr::constant(i));
  }
  while (level.size() > 1) {
    std::vector<Expr> next;
    next.reserve(level.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
      next.push_back(Expr::add(level[i], level[i + 1]));
    }
    if (level.size() % 2 == 1) next.push_back(level.back());
    level = std::move(next);
  }
  return level.front();
}

void init() {
  static const bool ready = initialize_QZBrastovin_Foundation_Symbolic(true).ok();
  if (!ready) std::abort();
}

template <Expr (*Build)(std::int64_t)>
void BM_Derivative(benchmark::State& state) {
  init();
  const Expr e = Build(state.range(0));
  // One untimed run first, so that every size is measured with the allocator already
  // holding the memory, rather than the largest one paying for fresh pages alone.
  benchmark::DoNotOptimize(S::derivative("x", e));
  for (auto _ : state) {
    Expr d = S::derivative("x", e);  // built and destroyed in every iteration
    benchmark::DoNotOptimize(d);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <Expr (*Build)(std::int64_t)>
void BM_Equality(benchmark::State& state) {
  init();
  const Expr a = Build(state.range(0));
  const Expr b = Build(state.range(0));  // equal, but no node in common
  for (auto _ : state) benchmark::DoNotOptimize(S::instBEqExpr(a, b));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline in the same run: building the tree and letting it go.
template <Expr (*Build)(std::int64_t)>
void BM_BuildAndDestroy(benchmark::State& state) {
  init();
  benchmark::DoNotOptimize(Build(state.range(0)));  // untimed warm-up, as above
  for (auto _ : state) {
    Expr e = Build(state.range(0));
    benchmark::DoNotOptimize(e);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// power (... (power x 2) ...) 2: one node a level.
Expr powerChain(std::int64_t levels) {
  Expr e = Expr::symbol("x");
  for (std::int64_t i = 0; i < levels; ++i) e = Expr::power(std::move(e), 2);
  return e;
}

// e := mul e e, `levels` times over symbol x: levels + 1 nodes standing for a tree of
// 2^(levels + 1) - 1 nodes.
Expr sharedSquaring(std::int64_t levels) {
  Expr e = Expr::symbol("x");
  for (std::int64_t i = 0; i < levels; ++i) e = Expr::mul(e, e);
  return e;
}

// Heap bytes of the printed document per expression node; built and dropped every run.
template <Expr (*Build)(std::int64_t)>
void BM_PrintedDocumentHeapBytes(benchmark::State& state) {
  init();
  const Expr e = Build(state.range(0));
  const double nodes =
      static_cast<double>(Build == deepTree ? 2 * state.range(0) + 1 : state.range(0) + 1);
  double bytesPerNode = 0;
  for (auto _ : state) {
    const std::size_t before = bench_heap::liveHeapBytes();
    core::Doc doc = S::instReprExpr(e, 0);
    bytesPerNode = static_cast<double>(bench_heap::liveHeapBytes() - before) / nodes;
    benchmark::DoNotOptimize(doc);
  }
  state.counters["heap_bytes_per_node"] = bytesPerNode;
}
BENCHMARK(BM_PrintedDocumentHeapBytes<powerChain>)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintedDocumentHeapBytes<deepTree>)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The derivative of the shared squaring, and the equality of two built apart: both should
// cost in proportion to the distinct nodes, not to the tree they stand for.
void BM_SharedSquaringDerivative(benchmark::State& state) {
  init();
  const Expr e = sharedSquaring(state.range(0));
  for (auto _ : state) {
    Expr d = S::derivative("x", e);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_SharedSquaringDerivative)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_SharedSquaringEquality(benchmark::State& state) {
  init();
  const Expr a = sharedSquaring(state.range(0));
  const Expr b = sharedSquaring(state.range(0));  // equal, but no node in common
  for (auto _ : state) benchmark::DoNotOptimize(S::instBEqExpr(a, b));
}
BENCHMARK(BM_SharedSquaringEquality)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// `levels` levels of `width` nodes over `width` leaves x; every node above the leaves is the
// product of two nodes of the level below, picked at random by `seed`. All nodes at one level
// stand for the same tree, so two DAGs built with different seeds are equal and share no node.
// Every node stays held by `nodes`, so each one that has a parent is shared.
struct Dag {
  std::vector<Expr> nodes;
  Expr root = Expr::symbol("x");
};

Dag randomDag(std::int64_t levels, std::int64_t width, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  const auto w = static_cast<std::size_t>(width);
  Dag dag;
  dag.nodes.reserve(static_cast<std::size_t>(levels) * w);
  for (std::size_t i = 0; i < w; ++i) dag.nodes.push_back(Expr::symbol("x"));
  for (std::int64_t level = 1; level < levels; ++level) {
    const std::size_t below = dag.nodes.size() - w;
    for (std::size_t i = 0; i < w; ++i) {
      const Expr& left = dag.nodes[below + random() % w];
      const Expr& right = dag.nodes[below + random() % w];
      dag.nodes.push_back(Expr::mul(left, right));
    }
  }
  dag.root = dag.nodes.back();
  return dag;
}

// The inputs' heap bytes and the peak of heap bytes added while comparing them.
void BM_SharedDagEquality(benchmark::State& state) {
  init();
  const std::size_t before = bench_heap::liveHeapBytes();
  const Dag a = randomDag(state.range(0), state.range(1), 1);
  const Dag b = randomDag(state.range(0), state.range(1), 2);
  const auto inputBytes = static_cast<double>(bench_heap::liveHeapBytes() - before);
  double peakBytes = 0;
  for (auto _ : state) {
    const std::size_t live = peak_heap::restartPeak();
    const bool equal = S::instBEqExpr(a.root, b.root);
    peakBytes = static_cast<double>(peak_heap::peakAbove(live));
    if (!equal) state.SkipWithError("the DAGs compared unequal");
    benchmark::DoNotOptimize(equal);
  }
  state.counters["input_heap_bytes"] = inputBytes;
  state.counters["peak_heap_bytes"] = peakBytes;
}
BENCHMARK(BM_SharedDagEquality)->Args({300, 300})->Unit(benchmark::kMillisecond);

// Baseline in the same run: building both DAGs and letting them go.
void BM_SharedDagBuildAndDestroy(benchmark::State& state) {
  init();
  for (auto _ : state) {
    Dag a = randomDag(state.range(0), state.range(1), 1);
    Dag b = randomDag(state.range(0), state.range(1), 2);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_SharedDagBuildAndDestroy)->Args({300, 300})->Unit(benchmark::kMillisecond);

// add (... (add leaf leaf) ...) leaf with `sums` sums, every level holding the one leaf node.
Expr sumsOver(const Expr& leaf, std::int64_t sums) {
  Expr e = leaf;
  for (std::int64_t i = 0; i < sums; ++i) e = Expr::add(std::move(e), leaf);
  return e;
}

constexpr std::int64_t kSums = 100'000;
const std::string kLongName(std::size_t{1} << 20, 'n');  // 1 MB
const std::string kLongDigits(1'000'000, '7');

// Each call builds a new leaf: equal to the last one, but with its own name or number.
Expr longSymbol() {
  return Expr::symbol(kLongName);
}
Expr longConstant() {
  return Expr::constant(core::Int::fromDecimal(kLongDigits));
}

// Times `measured` and then `baseline` in every iteration. The reported time is the measured
// one, the counter `ratio` its total over the baseline's; `peak_heap_bytes` and
// `baseline_peak_heap_bytes` are the heap bytes each call adds at its peak.
template <class Measured, class Baseline>
void againstBaseline(benchmark::State& state, Measured measured, Baseline baseline) {
  using Clock = std::chrono::steady_clock;
  const auto timedWithPeak = [](auto&& call, double& peakBytes) {
    const std::size_t live = peak_heap::restartPeak();
    const auto start = Clock::now();
    call();
    const Clock::duration elapsed = Clock::now() - start;
    peakBytes = static_cast<double>(peak_heap::peakAbove(live));
    return std::chrono::duration<double>(elapsed).count();
  };
  double measuredSeconds = 0;
  double baselineSeconds = 0;
  double peakBytes = 0;
  double baselinePeakBytes = 0;
  for (auto _ : state) {
    const double seconds = timedWithPeak(measured, peakBytes);
    baselineSeconds += timedWithPeak(baseline, baselinePeakBytes);
    measuredSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["ratio"] = measuredSeconds / baselineSeconds;
  state.counters["peak_heap_bytes"] = peakBytes;
  state.counters["baseline_peak_heap_bytes"] = baselinePeakBytes;
}

// Sums over one long leaf against the same sums over an equal copy of it; the baseline compares
// with sums over the very same leaf node, whose pairs are equal without looking inside.
template <Expr (*Leaf)()>
void BM_EqualityOverACopiedLongLeaf(benchmark::State& state) {
  init();
  const Expr leaf = Leaf();
  const Expr a = sumsOver(leaf, kSums);
  const Expr overCopy = sumsOver(Leaf(), kSums);
  const Expr overSameLeaf = sumsOver(leaf, kSums);
  const auto compare = [&state, &a](const Expr& b) {
    const bool equal = S::instBEqExpr(a, b);
    if (!equal) state.SkipWithError("the sums compared unequal");
    benchmark::DoNotOptimize(equal);
  };
  againstBaseline(
      state, [&] { compare(overCopy); }, [&] { compare(overSameLeaf); });
}
BENCHMARK(BM_EqualityOverACopiedLongLeaf<longSymbol>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualityOverACopiedLongLeaf<longConstant>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Sums over one long symbol, differentiated by its name (a text of its own); the baseline
// differentiates by x, which no leaf's length matches.
void BM_DerivativeByALongName(benchmark::State& state) {
  init();
  const Expr e = sumsOver(longSymbol(), kSums);
  const std::string variable = kLongName;
  const auto differentiate = [&e](const std::string& name) {
    Expr d = S::derivative(name, e);  // built and destroyed in every call
    benchmark::DoNotOptimize(d);
  };
  againstBaseline(
      state, [&] { differentiate(variable); }, [&] { differentiate("x"); });
}
BENCHMARK(BM_DerivativeByALongName)->UseManualTime()->Unit(benchmark::kMillisecond);

// The leaf-size sweep: the costs above over leaves of every size, each against the same work
// over the smallest leaf of its kind in the same run (a word-sized constant, a one-byte name),
// so that the ratio shows what a leaf's size adds. A constant's size is its count of decimal
// digits, taken in turn from those of 2^64 (20 digits are 2^64 itself, the smallest value of
// two limbs); a name's is its count of bytes.

// Registers a sweep over the given sizes, shown as `unit`, timed by hand in milliseconds. A
// tenth of a second of measured time per size keeps the whole sweep under a minute; each run
// times its baseline too, and the ratio of their totals varies less than either time.
void sweep(benchmark::internal::Benchmark* b, const char* unit,
           std::initializer_list<std::int64_t> sizes) {
  b->ArgName(unit)->UseManualTime()->MinTime(0.1)->Unit(benchmark::kMillisecond);
  for (const std::int64_t size : sizes) b->Arg(size);
}

Expr constantOfDigits(std::int64_t digits) {
  static const std::string kDigitsOf2To64 = "18446744073709551616";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = kDigitsOf2To64[i % kDigitsOf2To64.size()];
  return Expr::constant(core::Int::fromDecimal(text));
}
Expr symbolOfBytes(std::int64_t bytes) {
  return Expr::symbol(std::string(static_cast<std::size_t>(bytes), 'n'));
}

// A new leaf equal to `leaf`, holding a text or number of its own.
Expr freshCopy(const Expr& leaf) {
  if (leaf.kind() == Expr::Kind::symbol) return Expr::symbol(leaf.symbolName());
  return Expr::constant(core::Int::fromMpz(core::detail::Mpz::of(leaf.constantValue())));
}

// Trees that hold a new leaf per level hold at most this many bytes of leaf contents: fewer
// sums for larger leaves, and as many for the baseline in the run.
constexpr std::size_t kLeafContentBudget = std::size_t{64} << 20;

std::int64_t sumsWithinBudget(const Expr& leaf) {
  const std::size_t bytes = leaf.kind() == Expr::Kind::symbol
                                ? leaf.symbolName().size()
                                : leaf.constantValue().magnitude().bitLength() / 8 + 1;
  return std::min<std::int64_t>(kSums, static_cast<std::int64_t>(kLeafContentBudget / bytes));
}

// add (... (add c0 c1) ...) cn over new copies of `leaf`: no leaf node is shared.
Expr sumsOverCopies(const Expr& leaf, std::int64_t sums) {
  Expr e = freshCopy(leaf);
  for (std::int64_t i = 0; i < sums; ++i) e = Expr::add(std::move(e), freshCopy(leaf));
  return e;
}

// Sums over one leaf of the run's size against equal sums, the same work over a leaf of size 1
// as the baseline. With `copyPerLevel` the other side holds a new copy of the leaf at every
// level, so the leaf is shared on one side only; otherwise it holds one copy, shared too.
template <Expr (*Leaf)(std::int64_t), bool copyPerLevel>
void BM_LeafSweepEquality(benchmark::State& state) {
  init();
  struct Pair {
    Expr a;
    Expr b;
  };
  const auto build = [](const Expr& leaf, std::int64_t sums) {
    return Pair{sumsOver(leaf, sums),
                copyPerLevel ? sumsOverCopies(leaf, sums) : sumsOver(freshCopy(leaf), sums)};
  };
  const Expr leaf = Leaf(state.range(0));
  const std::int64_t sums = copyPerLevel ? sumsWithinBudget(leaf) : kSums;
  const Pair measured = build(leaf, sums);
  const Pair baseline = build(Leaf(1), sums);
  const auto compare = [&state](const Pair& pair) {
    const bool equal = S::instBEqExpr(pair.a, pair.b);
    if (!equal) state.SkipWithError("the sums compared unequal");
    benchmark::DoNotOptimize(equal);
  };
  againstBaseline(
      state, [&] { compare(measured); }, [&] { compare(baseline); });
  state.counters["sums"] = static_cast<double>(sums);
}

BENCHMARK(BM_LeafSweepEquality<constantOfDigits, false>)
    ->Name("BM_LeafSweepEquality/constant_shared_on_both_sides")
    ->Apply([](benchmark::internal::Benchmark* b) {
      sweep(b, "digits", {1, 20, 40, 60, 300, 600, 3'000, 30'000, 1'000'000});
    });
BENCHMARK(BM_LeafSweepEquality<constantOfDigits, true>)
    ->Name("BM_LeafSweepEquality/constant_shared_on_one_side")
    ->Apply([](benchmark::internal::Benchmark* b) {
      sweep(b, "digits", {1, 20, 40, 60, 300, 600, 3'000, 30'000});
    });
BENCHMARK(BM_LeafSweepEquality<symbolOfBytes, false>)
    ->Name("BM_LeafSweepEquality/name_shared_on_both_sides")
    ->Apply([](benchmark::internal::Benchmark* b) {
      sweep(b, "bytes", {1, 64, 1023, 1024, 4096, 65'536, 1 << 20});
    });
BENCHMARK(BM_LeafSweepEquality<symbolOfBytes, true>)
    ->Name("BM_LeafSweepEquality/name_shared_on_one_side")
    ->Apply([](benchmark::internal::Benchmark* b) {
      sweep(b, "bytes", {1, 64, 1023, 1024, 4096, 65'536});
    });

// Sums over symbols whose names have the run's length, differentiated by a name of that
// length, against the same over one-byte names. Every symbol is shared: the sums hold it and
// so does `held`. With `distinct`, every level has a symbol of its own, met once; otherwise one
// symbol is met at every level.
template <bool distinct>
void BM_LeafSweepDerivative(benchmark::State& state) {
  init();
  struct Sums {
    std::vector<Expr> held;
    Expr sum = Expr::symbol("x");
    std::string variable;
  };
  const auto build = [](std::int64_t bytes, std::int64_t sums) {
    Sums s;
    s.variable = std::string(static_cast<std::size_t>(bytes), 'n');
    s.held.push_back(Expr::symbol(s.variable));
    s.sum = s.held.back();
    for (std::int64_t i = 0; i < sums; ++i) {
      if (distinct) s.held.push_back(Expr::symbol(s.variable));
      s.sum = Expr::add(std::move(s.sum), s.held.back());
    }
    return s;
  };
  const std::int64_t sums = distinct ? sumsWithinBudget(symbolOfBytes(state.range(0))) : kSums;
  const Sums measured = build(state.range(0), sums);
  const Sums baseline = build(1, sums);
  const auto differentiate = [](const Sums& s) {
    Expr d = S::derivative(s.variable, s.sum);  // built and destroyed in every call
    benchmark::DoNotOptimize(d);
  };
  againstBaseline(
      state, [&] { differentiate(measured); }, [&] { differentiate(baseline); });
  state.counters["sums"] = static_cast<double>(sums);
}
BENCHMARK(BM_LeafSweepDerivative<true>)
    ->Name("BM_LeafSweepDerivative/distinct_names_met_once")
    ->Apply([](benchmark::internal::Benchmark* b) {
      sweep(b, "bytes", {1, 64, 1023, 1024, 4096, 16'383, 16'384, 65'536, 1 << 20});
    });
BENCHMARK(BM_LeafSweepDerivative<false>)
    ->Name("BM_LeafSweepDerivative/one_name_met_at_every_level")
    ->Apply([](benchmark::internal::Benchmark* b) {
      sweep(b, "bytes", {1, 1023, 1024, 4096, 16'383, 16'384, 65'536, 1 << 20});
    });

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)
      ->Arg(100'000)
      ->Arg(1'000'000)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BuildAndDestroy<deepTree>)->Apply(sizes);
BENCHMARK(BM_Derivative<deepTree>)->Apply(sizes);
BENCHMARK(BM_Equality<deepTree>)->Apply(sizes);
BENCHMARK(BM_BuildAndDestroy<wideTree>)->Apply(sizes);
BENCHMARK(BM_Derivative<wideTree>)->Apply(sizes);
BENCHMARK(BM_Equality<wideTree>)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
  return bench_heap::runKeepingFreedMemory(argc, argv);
}
