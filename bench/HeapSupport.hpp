#pragma once
// What the benchmarks that watch the heap share: the live heap bytes, and a main that makes
// the allocator keep what it was given.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>

namespace bench_heap {

// Bytes the allocator hands out at this moment, small blocks and mapped ones alike.
inline std::size_t liveHeapBytes() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Runs the registered benchmarks with the allocator keeping what it was given instead of
// handing large blocks back to the system after every call: otherwise the largest sizes, or
// whichever side of a comparison misses memory freed just before, would pay on every
// iteration for fresh pages under their work stacks, results and texts.
inline int runKeepingFreedMemory(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_heap
