#pragma once
// Immutable layout document: a shared tree of texts, appends, nests, breakable spaces
// and groups (all-or-none or fill). Cheap to copy; any depth is destroyed without recursion.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Text.hpp"

namespace core {

class Doc {
 public:
  struct Node;

  Doc();  // the empty document
  static Doc empty();
  static Doc text(Text s);
  // A breakable space: a space when its group is flat, else a line break and the indentation.
  static Doc line();
  // Line breaks inside d get `indent` more columns than the enclosing indentation.
  static Doc nest(std::int64_t indent, Doc d);
  // All-or-none group: every breakable space of its own is decided together.
  static Doc group(Doc d);
  // Fill group: each breakable space of its own is decided by whether the next piece fits.
  static Doc fill(Doc d);
  friend Doc operator+(Doc a, Doc b);

  const std::shared_ptr<const Node>& node() const noexcept { return node_; }

 private:
  explicit Doc(std::shared_ptr<const Node> node) noexcept : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;
};

// The columns a text takes: its code points.
std::uint64_t columns(std::string_view text) noexcept;

// The layout of a document at the given line width; columns count code points.
Text render(const Doc& doc, std::size_t width = 120);

}  // namespace core
