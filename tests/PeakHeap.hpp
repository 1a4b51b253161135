#pragma once
// Live bytes handed out through operator new and their peak, so that a test or benchmark can
// bound the heap one call takes. This header replaces the global operator new and delete:
// include it in exactly one source of a program. The replacements are kept out of line so that
// memory checkers pair them up.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace peak_heap {

inline std::atomic<std::size_t> liveBytes{0};
inline std::atomic<std::size_t> peakBytes{0};

// Starts a new peak from the bytes live now, and answers them.
inline std::size_t restartPeak() {
  const std::size_t live = liveBytes.load(std::memory_order_relaxed);
  peakBytes.store(live, std::memory_order_relaxed);
  return live;
}

// The bytes the peak reached above `live`, the answer of the restartPeak before.
inline std::size_t peakAbove(std::size_t live) {
  return peakBytes.load(std::memory_order_relaxed) - live;
}

}  // namespace peak_heap

[[gnu::noinline]] void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  const std::size_t bytes = malloc_usable_size(memory);
  const std::size_t live = peak_heap::liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::size_t peak = peak_heap::peakBytes.load(std::memory_order_relaxed);
  while (live > peak &&
         !peak_heap::peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return memory;
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  peak_heap::liveBytes.fetch_sub(malloc_usable_size(memory), std::memory_order_relaxed);
  std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
  operator delete(memory);
}
