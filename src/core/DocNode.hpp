#pragma once
// The fields every document node starts with, for the document code and for the test seam that
// inspects reference counts. Not part of the public interface.
#include <atomic>
#include <cstdint>

#include <QZBrastovin/core/Doc.hpp>

namespace QZBrastovin::core {

// Every node is one allocation of the exact size its kind needs, counted by an intrusive
// reference count. Nodes carry measures, computed once when they are built, so that the
// renderer answers each fit test in constant time instead of scanning the document again:
//   flat    - columns of the whole node laid out flat (every kind);
//   lead    - columns before its first breakable space (all of it when it has none);
//   leadOwn - columns before its first breakable space that lies in no group inside the node,
//             the groups inside counted flat (all of it when there is none).
// A text's lead and leadOwn are its flat columns, so texts do not store them. Sums saturate, so a
// document shared into an astronomically wide tree cannot overflow.
struct Doc::Node {
  // A literal node holds a text (named so as not to hide core::Text).
  enum class Kind : std::uint8_t { Literal, Append, Nest, Line, Group, Fill };

  std::atomic<std::uint32_t> references;
  Kind kind;
  bool hasLine;     // some breakable space inside
  bool hasOwnLine;  // some breakable space inside that lies in no inner group
  bool permanent;   // kept for the whole process and never counted
  // Once the node is released, the link of the release worklist instead.
  std::uint64_t flat;
};

}  // namespace QZBrastovin::core
