#pragma once
// Immutable layout document: a shared tree of texts, appends, nests, breakable spaces
// and groups (all-or-none or fill). Cheap to copy; any depth is destroyed without recursion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::core {

class QZBRASTOVIN_EXPORT Doc {
 public:
  // The library's own node type, kept out of a shared library's exports.
  struct QZBRASTOVIN_NO_EXPORT Node;

  Doc() noexcept = default;  // the empty document
  Doc(const Doc& other) noexcept;
  Doc(Doc&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  Doc& operator=(const Doc& other) noexcept;
  Doc& operator=(Doc&& other) noexcept;
  ~Doc();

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
  friend QZBRASTOVIN_EXPORT Doc operator+(Doc a, Doc b);

  // The root node; null for the empty document.
  const Node* node() const noexcept { return node_; }

 private:
  explicit Doc(Node* adopted) noexcept : node_(adopted) {}  // takes over one reference
  Node* node_ = nullptr;
};

// The columns a text takes: its code points.
QZBRASTOVIN_EXPORT std::uint64_t columns(std::string_view text) noexcept;

// The layout of a document at the given line width; columns count code points.
QZBRASTOVIN_EXPORT Text render(const Doc& doc, std::size_t width = 120);

}  // namespace QZBrastovin::core
