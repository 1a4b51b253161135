#include "core/Doc.hpp"

#include <cstdint>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// Every node carries three measures, computed once when it is built, so that the renderer
// answers each fit test in constant time instead of scanning the document again:
//   flat    - columns of the whole node laid out flat;
//   lead    - columns before its first breakable space (all of it when it has none);
//   leadOwn - columns before its first breakable space that lies in no group inside the node,
//             the groups inside counted flat (all of it when there is none).
// Sums saturate, so a document shared into an astronomically wide tree cannot overflow.
struct Doc::Node {
  enum class Kind : std::uint8_t { Text, Append, Nest, Line, Group, Fill };
  // Append: both parts. Children are mutable only so that destruction can detach them.
  struct Pair {
    mutable std::shared_ptr<const Node> first;
    mutable std::shared_ptr<const Node> second;
  };
  // Nest (with its indent) and the two groups (indent unused): the inner document.
  struct Inner {
    mutable std::shared_ptr<const Node> inner;
    std::int64_t indent = 0;
  };

  Kind kind = Kind::Text;
  bool hasLine = false;     // some breakable space inside
  bool hasOwnLine = false;  // some breakable space inside that lies in no inner group
  std::uint64_t flat = 0;
  std::uint64_t lead = 0;
  std::uint64_t leadOwn = 0;
  std::variant<Text, Pair, Inner> payload;

  const Text& text() const { return *std::get_if<Text>(&payload); }
  const Pair& pair() const { return *std::get_if<Pair>(&payload); }
  const Inner& inner() const { return *std::get_if<Inner>(&payload); }

  ~Node();
};

namespace {

using Node = Doc::Node;
using Kind = Node::Kind;
using NodePtr = std::shared_ptr<const Node>;

constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

std::uint64_t addWidths(std::uint64_t a, std::uint64_t b) noexcept {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? kUnbounded : sum;
}

// Measures of the columns before the first (own) breakable space of `next`, continued by
// `rest` when `next` has none.
std::uint64_t leadThrough(const Node* next, std::uint64_t rest) noexcept {
  if (next == nullptr) return rest;
  return next->hasLine ? next->lead : addWidths(next->flat, rest);
}
std::uint64_t leadOwnThrough(const Node* next, std::uint64_t rest) noexcept {
  if (next == nullptr) return rest;
  return next->hasOwnLine ? next->leadOwn : addWidths(next->flat, rest);
}

}  // namespace

// Releases the tree below this node without recursion: every child that has children of its
// own is moved onto a local stack, and a node taken from the stack is stripped of its children
// only when the stack held its last reference. A shared child is therefore never released by
// its parent's members, so no shape of sharing (d ++ d at every level, say) can cascade.
Doc::Node::~Node() {
  if (kind == Kind::Text || kind == Kind::Line) return;
  std::vector<NodePtr> released;
  auto take = [&released](std::shared_ptr<const Node>& child) {
    if (child && child->kind != Kind::Text && child->kind != Kind::Line) {
      released.push_back(std::move(child));
    }
  };
  auto takeChildren = [&take](const Node& node) {
    if (const Pair* pair = std::get_if<Pair>(&node.payload)) {
      take(pair->first);
      take(pair->second);
    } else if (const Inner* inner = std::get_if<Inner>(&node.payload)) {
      take(inner->inner);
    }
  };
  takeChildren(*this);
  while (!released.empty()) {
    NodePtr node = std::move(released.back());
    released.pop_back();
    if (node.use_count() == 1) takeChildren(*node);
  }
}

Doc::Doc() = default;

Doc Doc::empty() {
  return Doc();
}

Doc Doc::text(Text s) {
  if (s.empty()) return Doc();
  auto node = std::make_shared<Node>();
  node->kind = Kind::Text;
  node->flat = node->lead = node->leadOwn = columns(s);
  node->payload = std::move(s);
  return Doc(std::move(node));
}

// Every breakable space is the same node, kept for the whole process.
Doc Doc::line() {
  static const NodePtr* shared = [] {
    auto node = std::make_shared<Node>();
    node->kind = Kind::Line;
    node->hasLine = node->hasOwnLine = true;
    node->flat = 1;
    return new NodePtr(std::move(node));
  }();
  return Doc(*shared);
}

namespace {

NodePtr makeInner(Kind kind, NodePtr inner, std::int64_t indent) {
  auto node = std::make_shared<Node>();
  node->kind = kind;
  node->hasLine = inner->hasLine;
  node->flat = inner->flat;
  node->lead = inner->lead;
  if (kind == Kind::Nest) {
    node->hasOwnLine = inner->hasOwnLine;
    node->leadOwn = inner->leadOwn;
  } else {
    node->hasOwnLine = false;  // its breakable spaces belong to the group
    node->leadOwn = inner->flat;
  }
  node->payload = Node::Inner{std::move(inner), indent};
  return node;
}

}  // namespace

Doc Doc::nest(std::int64_t indent, Doc d) {
  if (!d.node_) return d;
  return Doc(makeInner(Kind::Nest, std::move(d.node_), indent));
}

Doc Doc::group(Doc d) {
  if (!d.node_) return d;
  return Doc(makeInner(Kind::Group, std::move(d.node_), 0));
}

Doc Doc::fill(Doc d) {
  if (!d.node_) return d;
  return Doc(makeInner(Kind::Fill, std::move(d.node_), 0));
}

Doc operator+(Doc a, Doc b) {
  if (!a.node_) return b;
  if (!b.node_) return a;
  auto node = std::make_shared<Doc::Node>();
  const Node& left = *a.node_;
  const Node& right = *b.node_;
  node->kind = Kind::Append;
  node->hasLine = left.hasLine || right.hasLine;
  node->hasOwnLine = left.hasOwnLine || right.hasOwnLine;
  node->flat = addWidths(left.flat, right.flat);
  node->lead = leadThrough(&left, right.lead);
  node->leadOwn = leadOwnThrough(&left, right.leadOwn);
  node->payload = Node::Pair{std::move(a.node_), std::move(b.node_)};
  return Doc(std::move(node));
}

namespace {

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
  struct Piece {
    const Node* node;  // null: the end of the innermost open group
    std::int64_t indent;
    std::uint64_t afterAny;
    std::uint64_t afterOwn;
  };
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
    out_ += node.text();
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
        case Kind::Text:
          writeText(*node);
          return;
        case Kind::Append: {
          const Node::Pair& pair = node->pair();
          const Node* right = pair.second.get();
          pending_.push_back(Piece{right, piece.indent, piece.afterAny, piece.afterOwn});
          piece.afterAny = leadThrough(right, piece.afterAny);
          piece.afterOwn = leadOwnThrough(right, piece.afterOwn);
          piece.node = pair.first.get();
          continue;
        }
        case Kind::Nest: {
          const Node::Inner& nest = node->inner();
          std::int64_t indent;
          if (__builtin_add_overflow(piece.indent, nest.indent, &indent)) {
            indent = nest.indent > 0 ? std::numeric_limits<std::int64_t>::max()
                                     : std::numeric_limits<std::int64_t>::min();
          }
          piece.indent = indent;
          piece.node = nest.inner.get();
          continue;
        }
        case Kind::Line:
          layOutLine(piece);
          return;
        case Kind::Group:
        case Kind::Fill: {
          const Node* inner = node->inner().inner.get();
          bool fill = node->kind == Kind::Fill;
          if (!fill && fits(addWidths(inner->flat, piece.afterAny), 0)) {
            layOutFlat(inner);
            return;
          }
          bool fitting = false;
          if (fill) {
            std::uint64_t firstPiece =
                inner->hasOwnLine ? inner->leadOwn : addWidths(inner->flat, piece.afterAny);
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
        case Kind::Text:
          writeText(*node);
          break;
        case Kind::Line:
          out_ += ' ';
          column_ += 1;
          break;
        case Kind::Append:
          flatPending_.push_back(node->pair().second.get());
          node = node->pair().first.get();
          continue;
        case Kind::Nest:
        case Kind::Group:
        case Kind::Fill:
          node = node->inner().inner.get();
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
  return Renderer(width).run(doc.node().get());
}

// Columns are code points: every byte that does not continue a UTF-8 sequence starts one.
std::uint64_t columns(std::string_view text) noexcept {
  std::uint64_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

}  // namespace core
