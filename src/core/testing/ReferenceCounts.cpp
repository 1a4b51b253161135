/*
 * Tests use these calls to read and write the atomic count of the root node behind a document or
 * expression handle, so they can set a count near the ceiling directly. Each call goes through
 * countOf, which casts away the const that the handles show. keptForever joins the node's
 * permanent flag with the ceiling test of the shared count rules.
 */
#include "ReferenceCounts.hpp"

#include <atomic>

#include "../../Foundation/SymbolicNode.hpp"
#include "../DocNode.hpp"
#include "../ReferenceCount.hpp"

namespace QZBrastovin::core::testing {

namespace {

// The count of a node that handles see as const; writing it is what this seam is for.
std::atomic<std::uint32_t>& countOf(const Doc& doc) noexcept {
  return const_cast<Doc::Node*>(doc.node())->references;
}

std::atomic<std::uint32_t>& countOf(const Foundation::Symbolic::Expr& e) noexcept {
  using Foundation::Symbolic::Expr;
  return const_cast<Expr::Node*>(Foundation::Symbolic::NodeAccess::node(e))->references;
}

}  // namespace

std::uint32_t referenceCount(const Doc& doc) noexcept {
  return countOf(doc).load(std::memory_order_relaxed);
}

void setReferenceCount(const Doc& doc, std::uint32_t count) noexcept {
  countOf(doc).store(count, std::memory_order_relaxed);
}

bool keptForever(const Doc& doc) noexcept {
  const Doc::Node* node = doc.node();
  // An empty document has no node and is never kept. A count of 2^31 or more, the sticky value
  // included, counts as kept.
  return node != nullptr && (node->permanent || detail::atOrAboveCeiling(referenceCount(doc)));
}

std::uint32_t referenceCount(const Foundation::Symbolic::Expr& e) noexcept {
  return countOf(e).load(std::memory_order_relaxed);
}

void setReferenceCount(const Foundation::Symbolic::Expr& e, std::uint32_t count) noexcept {
  countOf(e).store(count, std::memory_order_relaxed);
}

}  // namespace QZBrastovin::core::testing
