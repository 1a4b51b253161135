#include <QZBrastovin/core/Doc.hpp>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "DocDetail.hpp"
#include "DocNode.hpp"
#include "ReferenceCount.hpp"

namespace QZBrastovin::core {

namespace {

using Node = Doc::Node;
using Kind = Node::Kind;

struct TextNode : Node {
  std::size_t size;
  const char* bytes() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  std::string_view view() const noexcept { return {bytes(), size}; }
};

struct MeasuredNode : Node {
  std::uint64_t lead;
  std::uint64_t leadOwn;
};

struct AppendNode : MeasuredNode {
  Node* first;
  Node* second;
};

// Nest, group and fill: one inner document.
struct InnerNode : MeasuredNode {
  Node* inner;
};

struct NestNode : InnerNode {
  std::int64_t indent;
};

const TextNode& asText(const Node& node) noexcept {
  return static_cast<const TextNode&>(node);
}
const AppendNode& asAppend(const Node& node) noexcept {
  return static_cast<const AppendNode&>(node);
}
const InnerNode& asInner(const Node& node) noexcept {
  return static_cast<const InnerNode&>(node);
}
const NestNode& asNest(const Node& node) noexcept {
  return static_cast<const NestNode&>(node);
}

constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

std::uint64_t addWidths(std::uint64_t a, std::uint64_t b) noexcept {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? kUnbounded : sum;
}

// Read only for nodes that have a breakable space (own, for leadOwn): lines, whose measures
// are 0, and the kinds with children, which all store theirs.
std::uint64_t leadOf(const Node& node) noexcept {
  return static_cast<const MeasuredNode&>(node).lead;
}
std::uint64_t leadOwnOf(const Node& node) noexcept {
  return static_cast<const MeasuredNode&>(node).leadOwn;
}

// Measures of the columns before the first (own) breakable space of `next`, continued by
// `rest` when `next` has none.
std::uint64_t leadThrough(const Node* next, std::uint64_t rest) noexcept {
  if (next == nullptr) return rest;
  return next->hasLine ? leadOf(*next) : addWidths(next->flat, rest);
}
std::uint64_t leadOwnThrough(const Node* next, std::uint64_t rest) noexcept {
  if (next == nullptr) return rest;
  return next->hasOwnLine ? leadOwnOf(*next) : addWidths(next->flat, rest);
}

// Text bytes, when there are any, follow the node in the same allocation.
template <class Shape>
Shape* allocate(std::size_t extraBytes = 0) {
  return new (::operator new(sizeof(Shape) + extraBytes)) Shape;
}

void retain(Node* node) noexcept {
  if (node != nullptr && !node->permanent) detail::countUp(node->references);
}

// Drops one reference; true when it was the last (see countDown for the ordering).
bool dropReference(Node* node) noexcept {
  return !node->permanent && detail::countDown(node->references);
}

Node* nextReleased(const Node* node) noexcept {
  return reinterpret_cast<Node*>(static_cast<std::uintptr_t>(node->flat));
}
void linkReleased(Node* node, Node* next) noexcept {
  node->flat = reinterpret_cast<std::uintptr_t>(next);
}

// Frees a node whose last reference is gone, and with it every child whose last reference
// was held by a freed node. Dead nodes wait on a worklist linked through their own flat
// field, so any depth and any shape of sharing is released in a loop, with no allocation.
// A node is freed before its children and, of two children, the one at the higher address
// (most often the one allocated later) first: close to the reverse of the order they were
// allocated in, so the allocator hands the memory out again in an order that keeps the nodes
// of a document built next close together. Other orders scattered them, and rendering a
// document rebuilt in a loop became up to four times slower than rendering a fresh one.
void releaseDead(Node* dead) noexcept {
  linkReleased(dead, nullptr);
  Node* worklist = dead;
  auto drop = [&worklist](Node* child) {
    if (!dropReference(child)) return;
    linkReleased(child, worklist);
    worklist = child;
  };
  while (worklist != nullptr) {
    Node* node = worklist;
    worklist = nextReleased(node);
    switch (node->kind) {
      case Kind::Append: {
        Node* first = asAppend(*node).first;
        Node* second = asAppend(*node).second;
        if (std::less<Node*>()(second, first)) std::swap(first, second);
        drop(first);
        drop(second);
      } break;
      case Kind::Nest:
      case Kind::Group:
      case Kind::Fill:
        drop(asInner(*node).inner);
        break;
      case Kind::Literal:
      case Kind::Line:
        break;
    }
    ::operator delete(node);
  }
}

void release(Node* node) noexcept {
  if (node != nullptr && dropReference(node)) releaseDead(node);
}

void initHeader(Node* node, Kind kind, bool hasLine, bool hasOwnLine, std::uint64_t flat) {
  node->references.store(1, std::memory_order_relaxed);
  node->kind = kind;
  node->hasLine = hasLine;
  node->hasOwnLine = hasOwnLine;
  node->permanent = false;
  node->flat = flat;
}

Node* makeText(std::string_view text) {
  TextNode* node = allocate<TextNode>(text.size());
  initHeader(node, Kind::Literal, false, false, columns(text));
  node->size = text.size();
  std::memcpy(reinterpret_cast<char*>(node + 1), text.data(), text.size());
  return node;
}

// One-character ASCII texts (brackets, commas, digits) are one node each for the process.
// The table is published only once complete: when an allocation fails on the way, what was
// built is freed and the next call builds it again.
Node* sharedCharacter(char ch) {
  static Node* const* table = [] {
    auto nodes = std::make_unique<Node*[]>(128);
    std::size_t built = 0;
    try {
      for (; built < 128; ++built) {
        const char byte = static_cast<char>(built);
        nodes[built] = makeText(std::string_view(&byte, 1));
        nodes[built]->permanent = true;
      }
    } catch (...) {
      while (built > 0) ::operator delete(nodes[--built]);
      throw;
    }
    return nodes.release();
  }();
  return table[static_cast<unsigned char>(ch)];
}

// Takes over the inner document's reference only once the node is allocated, so that a
// failed allocation leaves it with its owner.
Node* makeInner(Kind kind, Node*& owned, std::int64_t indent) {
  const Node& inner = *owned;
  InnerNode* node;
  if (kind == Kind::Nest) {
    NestNode* nest = allocate<NestNode>();
    nest->indent = indent;
    node = nest;
    initHeader(node, kind, inner.hasLine, inner.hasOwnLine, inner.flat);
    node->leadOwn = inner.hasOwnLine ? leadOwnOf(inner) : inner.flat;
  } else {
    node = allocate<InnerNode>();
    // Its breakable spaces belong to the group; leadOwn is never read without an own one.
    initHeader(node, kind, inner.hasLine, false, inner.flat);
    node->leadOwn = inner.flat;
  }
  node->lead = inner.hasLine ? leadOf(inner) : inner.flat;
  node->inner = std::exchange(owned, nullptr);
  return node;
}

}  // namespace

Doc::Doc(const Doc& other) noexcept : node_(other.node_) {
  retain(node_);
}

// Both assignments take the new node before letting the old one go, which may free the
// place where `other` lived.
Doc& Doc::operator=(const Doc& other) noexcept {
  Node* incoming = other.node_;
  retain(incoming);
  release(std::exchange(node_, incoming));
  return *this;
}

Doc& Doc::operator=(Doc&& other) noexcept {
  Node* incoming = std::exchange(other.node_, nullptr);
  release(std::exchange(node_, incoming));
  return *this;
}

Doc::~Doc() {
  release(node_);
}

namespace detail {

void keepForever(const Doc& doc) noexcept {
  Node* node = const_cast<Node*>(doc.node());
  if (node == nullptr || node->permanent) return;
  // With this handle the only one, no other thread can be reading the flag.
  if (node->references.load(std::memory_order_acquire) == 1) {
    node->permanent = true;
  } else {
    makeSticky(node->references);
  }
}

}  // namespace detail

Doc Doc::empty() {
  return Doc();
}

Doc Doc::text(Text s) {
  if (s.empty()) return Doc();
  if (s.size() == 1 && static_cast<unsigned char>(s[0]) < 128) return Doc(sharedCharacter(s[0]));
  return Doc(makeText(s));
}

// Every breakable space is the same node, kept for the whole process.
Doc Doc::line() {
  static Node* const shared = [] {
    MeasuredNode* node = allocate<MeasuredNode>();
    initHeader(node, Kind::Line, true, true, 1);
    node->permanent = true;
    node->lead = node->leadOwn = 0;
    return node;
  }();
  return Doc(shared);
}

Doc Doc::nest(std::int64_t indent, Doc d) {
  if (d.node_ == nullptr) return d;
  return Doc(makeInner(Kind::Nest, d.node_, indent));
}

Doc Doc::group(Doc d) {
  if (d.node_ == nullptr) return d;
  return Doc(makeInner(Kind::Group, d.node_, 0));
}

Doc Doc::fill(Doc d) {
  if (d.node_ == nullptr) return d;
  return Doc(makeInner(Kind::Fill, d.node_, 0));
}

Doc operator+(Doc a, Doc b) {
  if (a.node_ == nullptr) return b;
  if (b.node_ == nullptr) return a;
  const Node& left = *a.node_;
  const Node& right = *b.node_;
  AppendNode* node = allocate<AppendNode>();
  initHeader(node, Kind::Append, left.hasLine || right.hasLine, left.hasOwnLine || right.hasOwnLine,
             addWidths(left.flat, right.flat));
  node->lead = leadThrough(&left, right.hasLine ? leadOf(right) : right.flat);
  node->leadOwn = leadOwnThrough(&left, right.hasOwnLine ? leadOwnOf(right) : right.flat);
  node->first = std::exchange(a.node_, nullptr);
  node->second = std::exchange(b.node_, nullptr);
  return Doc(node);
}

namespace {

// A piece of the document still to be laid out, with what follows it (see Renderer).
struct Piece {
  const Node* node;  // null: the end of the innermost open group
  std::int64_t indent;
  std::uint64_t afterAny;
  std::uint64_t afterOwn;
};

// The renderer walks the document with explicit stacks, never recursing over its depth.
// Each pending piece carries what follows it: `afterAny`, the columns after it up to the
// next breakable space of any group; `afterOwn`, the columns after it up to the next
// breakable space of the innermost open group (running on past that group's end up to the
// next breakable space of any group). Both are fixed when the piece is pushed, from the piece
// pushed before it, so every fit test is a comparison.
class Renderer {
 public:
  explicit Renderer(std::uint64_t width) : width_(width) {}

  Text run(const Node* root) {
    if (root == nullptr) return out_;
    if (root->flat < (std::uint64_t{1} << 28)) out_.reserve(root->flat);
    groups_.push_back(OpenGroup{false, false});  // the whole document: a group that is not flat
    Piece piece{root, 0, 0, 0};
    for (;;) {
      layOut(piece);
      if (pending_.empty()) break;
      piece = pending_.back();
      pending_.pop_back();
    }
    return std::move(out_);
  }

 private:
  struct OpenGroup {
    bool fill;
    bool fitting;  // fill only: the current piece fitted
  };

  // Whether `columns` fit in what is left of the line after `reserved` more columns.
  bool fits(std::uint64_t columns, std::uint64_t reserved) const noexcept {
    std::uint64_t used = addWidths(column_, reserved);
    return used <= width_ && columns <= width_ - used;
  }

  void writeText(const Node& node) {
    out_ += asText(node).view();
    column_ = addWidths(column_, node.flat);
  }

  void breakLine(std::int64_t indent) {
    std::uint64_t spaces = indent > 0 ? static_cast<std::uint64_t>(indent) : 0;
    out_ += '\n';
    out_.append(spaces, ' ');
    column_ = spaces;
  }

  // Lays out one piece, following the left parts of appends and the insides of nests and
  // groups directly and pushing right parts for later.
  void layOut(Piece piece) {
    for (;;) {
      const Node* node = piece.node;
      if (node == nullptr) {  // the end of a group that was not flat
        groups_.pop_back();
        return;
      }
      switch (node->kind) {
        case Kind::Literal:
          writeText(*node);
          return;
        case Kind::Append: {
          const AppendNode& pair = asAppend(*node);
          const Node* right = pair.second;
          pending_.push_back(Piece{right, piece.indent, piece.afterAny, piece.afterOwn});
          piece.afterAny = leadThrough(right, piece.afterAny);
          piece.afterOwn = leadOwnThrough(right, piece.afterOwn);
          piece.node = pair.first;
          continue;
        }
        case Kind::Nest: {
          const NestNode& nest = asNest(*node);
          std::int64_t indent;
          if (__builtin_add_overflow(piece.indent, nest.indent, &indent)) {
            indent = nest.indent > 0 ? std::numeric_limits<std::int64_t>::max()
                                     : std::numeric_limits<std::int64_t>::min();
          }
          piece.indent = indent;
          piece.node = nest.inner;
          continue;
        }
        case Kind::Line:
          layOutLine(piece);
          return;
        case Kind::Group:
        case Kind::Fill: {
          const Node* inner = asInner(*node).inner;
          bool fill = node->kind == Kind::Fill;
          if (!fill && fits(addWidths(inner->flat, piece.afterAny), 0)) {
            layOutFlat(inner);
            return;
          }
          bool fitting = false;
          if (fill) {
            std::uint64_t firstPiece = leadOwnThrough(inner, piece.afterAny);
            fitting = fits(firstPiece, 0);
          }
          groups_.push_back(OpenGroup{fill, fitting});
          pending_.push_back(Piece{nullptr, 0, 0, 0});
          piece.afterOwn = piece.afterAny;
          piece.node = inner;
          continue;
        }
      }
    }
  }

  // A breakable space of the innermost open group, which is not flat.
  void layOutLine(const Piece& piece) {
    OpenGroup& group = groups_.back();
    if (!group.fill) {
      breakLine(piece.indent);
      return;
    }
    // afterOwn is the next piece of the fill group.
    if (group.fitting && fits(piece.afterOwn, 1)) {
      out_ += ' ';
      column_ += 1;
      return;
    }
    breakLine(piece.indent);
    group.fitting = fits(piece.afterOwn, 0);
  }

  // Everything inside a flat group is flat: breakable spaces are single spaces.
  void layOutFlat(const Node* root) {
    std::size_t base = flatPending_.size();
    const Node* node = root;
    for (;;) {
      switch (node->kind) {
        case Kind::Literal:
          writeText(*node);
          break;
        case Kind::Line:
          out_ += ' ';
          column_ += 1;
          break;
        case Kind::Append:
          flatPending_.push_back(asAppend(*node).second);
          node = asAppend(*node).first;
          continue;
        case Kind::Nest:
        case Kind::Group:
        case Kind::Fill:
          node = asInner(*node).inner;
          continue;
      }
      if (flatPending_.size() == base) return;
      node = flatPending_.back();
      flatPending_.pop_back();
    }
  }

  std::uint64_t width_;
  std::uint64_t column_ = 0;
  Text out_;
  std::vector<Piece> pending_;
  std::vector<const Node*> flatPending_;
  std::vector<OpenGroup> groups_;
};

}  // namespace

Text render(const Doc& doc, std::size_t width) {
  return Renderer(width).run(doc.node());
}

// Columns are code points: every byte that does not continue a UTF-8 sequence starts one.
std::uint64_t columns(std::string_view text) noexcept {
  std::uint64_t count = 0;
  for (char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

}  // namespace QZBrastovin::core
