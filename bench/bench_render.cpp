// Rendering speed, measured against building the same bytes by plain string concatenation in
// the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Doc.hpp"
#include "core/Repr.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kWidth = 120;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The layout of a list of equal decimal texts that the list printer gives it at column 0,
// written directly: ten elements of "4294967295" a line.
std::string concatenateList(const std::vector<std::string>& elements) {
  std::string out;
  out += '[';
  std::size_t column = 1;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::string& element = elements[i];
    std::size_t piece = element.size() + 1;  // with its "," or "]"
    if (i > 0) {
      if (column + 1 + piece <= kWidth) {
        out += ' ';
        column += 1;
      } else {
        out += "\n ";
        column = 1;
      }
    }
    out += element;
    out += i + 1 < elements.size() ? ',' : ']';
    column += piece;
  }
  return out;
}

// The list of a million 4294967295: render time against concatenation time, both per run.
void BM_RenderNatListVersusConcatenation(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  core::List<core::Nat> values(count, core::Nat(4294967295u));
  core::Doc doc = core::reprNatList(values);
  std::vector<std::string> elements(count, "4294967295");
  if (core::render(doc, kWidth) != concatenateList(elements)) {
    state.SkipWithError("render and concatenation disagree");
    return;
  }
  double renderSeconds = 0;
  double concatSeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    core::Text rendered = core::render(doc, kWidth);
    benchmark::DoNotOptimize(rendered.data());
    renderSeconds += secondsSince(start);
    start = Clock::now();
    std::string concatenated = concatenateList(elements);
    benchmark::DoNotOptimize(concatenated.data());
    concatSeconds += secondsSince(start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["render_ms"] = 1e3 * renderSeconds / runs;
  state.counters["concat_ms"] = 1e3 * concatSeconds / runs;
  state.counters["ratio"] = renderSeconds / concatSeconds;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * 12));
}
BENCHMARK(BM_RenderNatListVersusConcatenation)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Building the list document and rendering it, as a printer call followed by render does.
void BM_PrintAndRenderNatList(benchmark::State& state) {
  core::List<core::Nat> values(static_cast<std::size_t>(state.range(0)), core::Nat(4294967295u));
  for (auto _ : state) {
    core::Text rendered = core::render(core::reprNatList(values), kWidth);
    benchmark::DoNotOptimize(rendered.data());
  }
}
BENCHMARK(BM_PrintAndRenderNatList)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A record of three fields, each a long list: every list breaks inside the broken record.
void BM_RenderRecordOfLongLists(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  core::List<core::Nat> values(count, core::Nat(4294967295u));
  core::Doc doc = core::reprRecord({{"quotient", core::reprNatList(values)},
                                    {"magnitude", core::reprNatList(values)},
                                    {"residualLimbs", core::reprNatList(values)}});
  std::size_t bytes = 0;
  for (auto _ : state) {
    core::Text rendered = core::render(doc, kWidth);
    bytes += rendered.size();
    benchmark::DoNotOptimize(rendered.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RenderRecordOfLongLists)->Arg(100000)->Unit(benchmark::kMillisecond);

// A constructor application nested `depth` levels deep through its last argument; every
// level is too wide for the line, so every group is decided and broken.
void BM_RenderDeepConstructorNesting(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const core::Nat argument = core::argumentPrecedence();
  core::Doc doc = core::reprConstructor("QZBrastovin.Foundation.Symbolic.Expr.symbol",
                                        {core::reprText("x")}, argument);
  for (int level = 1; level < depth; ++level) {
    core::Doc left = core::reprConstructor("QZBrastovin.Foundation.Symbolic.Expr.constant",
                                           {core::reprInt(-level, argument)}, argument);
    doc = core::reprConstructor("QZBrastovin.Foundation.Symbolic.Expr.add", {left, doc},
                                level + 1 < depth ? argument : core::Nat(0));
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    core::Text rendered = core::render(doc, kWidth);
    bytes += rendered.size();
    benchmark::DoNotOptimize(rendered.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RenderDeepConstructorNesting)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
