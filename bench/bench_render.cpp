// Rendering speed, measured against building the same bytes by plain string concatenation in
// the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Repr.hpp>
#include "bench/HeapSupport.hpp"

namespace core = QZBrastovin::core;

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

// The list document as a caller folds it element by element: appends associated to the left.
core::Doc leftFoldedList(std::size_t count) {
  core::Doc acc = core::Doc::text("[") + core::Doc::text("4294967295");
  for (std::size_t i = 1; i < count; ++i) {
    acc = acc + (core::Doc::text(",") + core::Doc::line()) + core::Doc::text("4294967295");
  }
  return core::Doc::fill(core::Doc::nest(1, acc + core::Doc::text("]")));
}

// The list printer's own document: appends associated to the right.
core::Doc rightFoldedList(std::size_t count) {
  return core::reprNatList(core::List<core::Nat>(count, core::Nat(4294967295u)));
}

// Render time of a million-element list against concatenating the same bytes, both per run.
template <core::Doc (*Build)(std::size_t)>
void BM_RenderListVersusConcatenation(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  core::Doc doc = Build(count);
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
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(count) * 12);
}
BENCHMARK(BM_RenderListVersusConcatenation<leftFoldedList>)
    ->Arg(1000000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderListVersusConcatenation<rightFoldedList>)
    ->Arg(1000000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Heap bytes a list document holds per element, built either way; the document is built
// and dropped in every run, and the baseline is the building of the bare element texts.
template <core::Doc (*Build)(std::size_t)>
void BM_ListDocumentHeapBytes(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  double bytesPerElement = 0;
  for (auto _ : state) {
    const std::size_t before = bench_heap::liveHeapBytes();
    core::Doc doc = Build(count);
    bytesPerElement =
        static_cast<double>(bench_heap::liveHeapBytes() - before) / static_cast<double>(count);
    benchmark::DoNotOptimize(doc);
  }
  state.counters["heap_bytes_per_element"] = bytesPerElement;
}
BENCHMARK(BM_ListDocumentHeapBytes<leftFoldedList>)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ListDocumentHeapBytes<rightFoldedList>)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Building the list document and rendering it, as a printer call followed by render does.
void BM_PrintAndRenderNatList(benchmark::State& state) {
  core::List<core::Nat> values(static_cast<std::size_t>(state.range(0)), core::Nat(4294967295u));
  for (auto _ : state) {
    core::Text rendered = core::render(core::reprNatList(values), kWidth);
    benchmark::DoNotOptimize(rendered.data());
  }
}
BENCHMARK(BM_PrintAndRenderNatList)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Renders the document once per iteration and reports the bytes written.
void renderEachIteration(benchmark::State& state, const core::Doc& doc) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    core::Text rendered = core::render(doc, kWidth);
    bytes += rendered.size();
    benchmark::DoNotOptimize(rendered.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// A record of three fields, each a long list: every list breaks inside the broken record.
void BM_RenderRecordOfLongLists(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  core::List<core::Nat> values(count, core::Nat(4294967295u));
  core::Doc doc = core::reprRecord({{"quotient", core::reprNatList(values)},
                                    {"magnitude", core::reprNatList(values)},
                                    {"residualLimbs", core::reprNatList(values)}});
  renderEachIteration(state, doc);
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
  renderEachIteration(state, doc);
}
BENCHMARK(BM_RenderDeepConstructorNesting)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_heap::runKeepingFreedMemory(argc, argv);
}
