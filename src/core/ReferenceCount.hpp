#pragma once
// The intrusive reference counts of the shared trees (documents, expressions). A count cannot
// wrap: one that reaches the ceiling stays high for good and its node is never freed.
#include <atomic>
#include <cstdint>

namespace QZBrastovin::core::detail {

// An increment that takes a count to the ceiling or above sets it back to the sticky value,
// halfway between the ceiling and the wrap, and a decrement that finds it there leaves it.
// Reaching the ceiling takes 2^31 handles at once; from there only the few changes already in
// flight could move the count, so it never gets back to zero. The sign bit of the count as a
// 32-bit signed number is the test, so that the common paths stay one locked instruction.
inline constexpr std::uint32_t kCountCeiling = std::uint32_t{1} << 31;
inline constexpr std::uint32_t kStickyCount = std::uint32_t{3} << 30;

inline bool atOrAboveCeiling(std::uint32_t count) noexcept {
  return static_cast<std::int32_t>(count) < 0;
}

inline void countUp(std::atomic<std::uint32_t>& count) noexcept {
  if (atOrAboveCeiling(count.fetch_add(1, std::memory_order_relaxed) + 1)) {
    count.store(kStickyCount, std::memory_order_relaxed);
  }
}

// True when the reference dropped was the last. The decrement is acquire-release so that
// every use of the node by other threads, which ended with their own decrements, happens
// before the last owner takes the node apart.
inline bool countDown(std::atomic<std::uint32_t>& count) noexcept {
  if (atOrAboveCeiling(count.load(std::memory_order_relaxed))) return false;
  return count.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

// Keeps the node for the whole process, whichever threads hold it.
inline void makeSticky(std::atomic<std::uint32_t>& count) noexcept {
  count.store(kStickyCount, std::memory_order_relaxed);
}

}  // namespace QZBrastovin::core::detail
