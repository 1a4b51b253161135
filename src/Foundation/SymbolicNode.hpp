#pragma once
// The layout of an expression node and the way to the node behind a handle, for the expression
// code and for the test seam that inspects reference counts. Not part of the public interface.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

#include <QZBrastovin/Foundation/Symbolic.hpp>

#include "../core/ReferenceCount.hpp"

namespace QZBrastovin::Foundation::Symbolic {

// The payload alternative that holds a constructor's fields.
constexpr std::size_t slot(Expr::Kind kind) noexcept {
  return static_cast<std::size_t>(kind);
}

// One node of the tree with an intrusive reference count. The payload's alternative index is
// the constructor code; `add` and `mul` share a shape.
struct Expr::Node {
  struct Binary {
    Expr left;
    Expr right;
  };
  struct Power {
    Expr base;
    core::Nat exponent;
  };
  using Payload = std::variant<core::Int, core::Text, Binary, Binary, Power>;

  template <std::size_t I, class... Args>
  explicit Node(std::in_place_index_t<I> tag, Args&&... args)
      : payload(tag, std::forward<Args>(args)...) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Kind kind() const noexcept { return static_cast<Kind>(payload.index()); }
  // The operands of a sum or product (std::bad_variant_access for other kinds).
  const Binary& operands() const {
    return kind() == Kind::mul ? std::get<slot(Kind::mul)>(payload)
                               : std::get<slot(Kind::add)>(payload);
  }
  Binary& operands() { return const_cast<Binary&>(std::as_const(*this).operands()); }
  bool shared() const noexcept { return references.load(std::memory_order_relaxed) > 1; }

  static void retain(Node* node) noexcept {
    if (node != nullptr) core::detail::countUp(node->references);
  }
  // See countDown for the ordering of the last decrement before the node is taken apart.
  static void release(Node* node) noexcept {
    if (node != nullptr && core::detail::countDown(node->references)) destroy(node);
  }

  // A dead node is no longer counted: until it is taken apart, the word of its count links
  // it to the next dead node waiting (the node does not grow: the count's word is padded).
  union {
    std::atomic<std::uint32_t> references{1};
    Node* nextDead;
  };
  Payload payload;

 private:
  static void destroy(Node* dead) noexcept;
  // Empties the handle; answers its node when the handle held the last reference.
  static Node* detach(Expr& child) noexcept;
};

static_assert(sizeof(Expr::Node) == sizeof(void*) + sizeof(Expr::Node::Payload),
              "the worklist link shares the count's padded word");

// The node behind a handle, for the operations that remember what they found per node.
struct NodeAccess {
  static const Expr::Node* node(const Expr& e) noexcept { return e.node_; }
  // Keeps the node for the whole process: its count is made sticky.
  static void keepForever(const Expr& e) noexcept { core::detail::makeSticky(e.node_->references); }
};

}  // namespace QZBrastovin::Foundation::Symbolic
