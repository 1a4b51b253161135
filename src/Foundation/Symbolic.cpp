#include <QZBrastovin/Foundation/Symbolic.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <QZBrastovin/core/Repr.hpp>

#include "../core/DocDetail.hpp"
#include "../core/NumberDetail.hpp"
#include "../core/ReferenceCount.hpp"
#include "SymbolicNode.hpp"

namespace QZBrastovin::Foundation::Symbolic {

Expr::Node* Expr::Node::detach(Expr& child) noexcept {
  Node* node = std::exchange(child.node_, nullptr);
  return node != nullptr && core::detail::countDown(node->references) ? node : nullptr;
}

// Destruction without recursion and without allocation, so that dropping a tree can never
// fail: the children whose last reference a dead node held wait on a worklist linked through
// their own count words, and every delete does constant work. Of two children the right one is
// taken apart first, close to the reverse of the order in which trees are most often built,
// which lets the allocator hand the memory out again in an order that keeps the nodes of the
// next tree close together.
void Expr::Node::destroy(Node* dead) noexcept {
  dead->nextDead = nullptr;
  Node* worklist = dead;
  auto drop = [&worklist](Expr& child) {
    if (Node* node = detach(child)) {
      node->nextDead = worklist;
      worklist = node;
    }
  };
  while (worklist != nullptr) {
    Node* node = worklist;
    worklist = node->nextDead;
    switch (node->kind()) {
      case Kind::add:
      case Kind::mul:
        drop(node->operands().left);
        drop(node->operands().right);
        break;
      case Kind::power:
        drop(std::get<slot(Kind::power)>(node->payload).base);
        break;
      case Kind::constant:
      case Kind::symbol:
        break;
    }
    delete node;
  }
}

Expr::Expr(const Expr& other) noexcept : node_(other.node_) {
  Node::retain(node_);
}

// Both assignments take the new node before letting the old one go, which may free the node
// in which `other` lives (e = e.left()).
Expr& Expr::operator=(const Expr& other) noexcept {
  Node* incoming = other.node_;
  Node::retain(incoming);
  Node::release(std::exchange(node_, incoming));
  return *this;
}

Expr& Expr::operator=(Expr&& other) noexcept {
  Node* incoming = std::exchange(other.node_, nullptr);
  Node::release(std::exchange(node_, incoming));
  return *this;
}

Expr::~Expr() {
  Node::release(node_);
}

Expr Expr::constant(core::Int value) {
  return Expr(new Node(std::in_place_index<slot(Kind::constant)>, std::move(value)));
}

Expr Expr::symbol(core::Text name) {
  return Expr(new Node(std::in_place_index<slot(Kind::symbol)>, std::move(name)));
}

Expr Expr::add(Expr left, Expr right) {
  return Expr(new Node(std::in_place_index<slot(Kind::add)>,
                       Node::Binary{std::move(left), std::move(right)}));
}

Expr Expr::mul(Expr left, Expr right) {
  return Expr(new Node(std::in_place_index<slot(Kind::mul)>,
                       Node::Binary{std::move(left), std::move(right)}));
}

Expr Expr::power(Expr base, core::Nat exponent) {
  return Expr(new Node(std::in_place_index<slot(Kind::power)>,
                       Node::Power{std::move(base), std::move(exponent)}));
}

core::Nat Expr::ctorIdx(const Expr& e) {
  return static_cast<std::uint64_t>(e.kind());
}

Expr::Kind Expr::kind() const noexcept {
  return node_->kind();
}

const core::Int& Expr::constantValue() const {
  return std::get<slot(Kind::constant)>(node_->payload);
}

const core::Text& Expr::symbolName() const {
  return std::get<slot(Kind::symbol)>(node_->payload);
}

const Expr& Expr::left() const {
  return node_->operands().left;
}

const Expr& Expr::right() const {
  return node_->operands().right;
}

const Expr& Expr::base() const {
  return std::get<slot(Kind::power)>(node_->payload).base;
}

const core::Nat& Expr::exponent() const {
  return std::get<slot(Kind::power)>(node_->payload).exponent;
}

namespace {

constexpr std::array<std::string_view, 5> kPrintedNames = {
    "QZBrastovin.Foundation.Symbolic.Expr.constant", "QZBrastovin.Foundation.Symbolic.Expr.symbol",
    "QZBrastovin.Foundation.Symbolic.Expr.add", "QZBrastovin.Foundation.Symbolic.Expr.mul",
    "QZBrastovin.Foundation.Symbolic.Expr.power"};

// The printed names as text documents, built on first use and kept for the whole process, so
// that every printed node shares its name instead of copying it; their nodes are permanent, so
// the copies are not counted. The table is published only once complete: when an allocation
// fails on the way, what was built is freed and the next call builds it again.
const core::Doc& printedName(Expr::Kind kind) {
  static const auto* names = [] {
    auto docs = std::make_unique<std::array<core::Doc, kPrintedNames.size()>>();
    for (std::size_t i = 0; i < kPrintedNames.size(); ++i) {
      (*docs)[i] = core::Doc::text(core::Text(kPrintedNames[i]));
    }
    for (const core::Doc& name : *docs) core::detail::keepForever(name);
    return docs.release();
  }();
  return (*names)[slot(kind)];
}

// The two leaf results of the derivative, built once by the initialiser.
core::Constant<Expr> constantZero("QZBrastovin.Foundation.Symbolic constant 0");
core::Constant<Expr> constantOne("QZBrastovin.Foundation.Symbolic constant 1");

// Before the initialiser has run, the leaves are built on the spot.
Expr zeroLeaf() {
  return constantZero.ready() ? constantZero.get() : Expr::constant(0);
}

Expr oneLeaf() {
  return constantOne.ready() ? constantOne.get() : Expr::constant(1);
}

bool isLeaf(const Expr& e) noexcept {
  return e.kind() == Expr::Kind::constant || e.kind() == Expr::Kind::symbol;
}

// The operands of a sum or product, left then right; the base of a power.
std::uint8_t operandCount(const Expr& e) noexcept {
  return e.kind() == Expr::Kind::power ? 1 : 2;
}

const Expr& operand(const Expr& e, std::uint8_t index) {
  if (e.kind() == Expr::Kind::power) return e.base();
  return index == 0 ? e.left() : e.right();
}

core::Doc printLeaf(const Expr& leaf, const core::Nat& precedence) {
  const core::Doc& name = printedName(leaf.kind());
  if (leaf.kind() == Expr::Kind::constant) {
    return core::reprConstructor(
        name, {core::reprInt(leaf.constantValue(), core::argumentPrecedence())}, precedence);
  }
  return core::reprConstructor(name, {core::reprText(leaf.symbolName())}, precedence);
}

// Leaves from these sizes on take longer to compare than a look-up among the nodes remembered
// per call: names of 1024 bytes, numbers of 32 GMP limbs (about 600 decimal digits), which
// cost about the same to compare. Smaller leaves are compared every time they are met.
constexpr std::size_t kLongNameBytes = 1024;
constexpr std::size_t kLongNumberLimbs = 32;

// Whether a constant or a symbol equals an expression of any kind. A pair whose contents are
// slow to compare, long names of one length or long numbers, is first offered to `knownEqual`,
// which answers whether it is already known equal. Names of different lengths, and numbers of
// different sizes, differ at once. Always inlined: the walk calls it for every
// leaf pair, and a call costs more than comparing short leaves.
template <class KnownEqual>
[[gnu::always_inline]] inline bool leafEquals(const Expr& leaf, const Expr& other,
                                              KnownEqual knownEqual) {
  if (leaf.kind() != other.kind()) return false;
  if (leaf.kind() == Expr::Kind::constant) {
    const core::Int& value = leaf.constantValue();
    const core::Int& otherValue = other.constantValue();
    if (!value.fitsWord() && !otherValue.fitsWord()) [[unlikely]] {
      // Only one size is read: numbers of different sizes differ at once, which ends the walk.
      if (core::detail::NumberAccess::limbs(value) >= kLongNumberLimbs && knownEqual()) {
        return true;
      }
    }
    return value == otherValue;
  }
  const core::Text& name = leaf.symbolName();
  const core::Text& otherName = other.symbolName();
  if (name.size() != otherName.size()) return false;
  if (name.size() >= kLongNameBytes) [[unlikely]] {
    if (knownEqual()) return true;
  }
  return std::memcmp(name.data(), otherName.data(), name.size()) == 0;
}

// Names from this many bytes on take so long to compare with the variable that remembering the
// result for a symbol costs little next to one comparison, even for a symbol met once.
constexpr std::size_t kVeryLongNameBytes = 16 * 1024;

// Whether differentiating a leaf by `variable` compares a long name with it.
bool slowToDifferentiate(const core::Text& variable, const Expr& leaf) {
  if (leaf.kind() != Expr::Kind::symbol) return false;
  const std::size_t size = leaf.symbolName().size();
  return size >= kLongNameBytes && size == variable.size();
}

Expr differentiateLeaf(const core::Text& variable, const Expr& leaf) {
  if (leaf.kind() == Expr::Kind::symbol && core::equalTexts(leaf.symbolName(), variable)) {
    return oneLeaf();
  }
  return zeroLeaf();
}

}  // namespace

// Post-order over an explicit stack of (node, next operand) frames: a node's document is
// built once the documents of its operands, in order, are on the `printed` stack. Only the
// root is printed at the caller's precedence; every operand stands at argument precedence.
// Leaf operands are printed on the spot and take no frame.
core::Doc instReprExpr(const Expr& e, const core::Nat& precedence) {
  if (isLeaf(e)) return printLeaf(e, precedence);
  const core::Nat& argument = core::argumentPrecedence();
  struct Frame {
    const Expr* expr;
    std::uint8_t nextOperand;
  };
  std::vector<Frame> frames{{&e, 0}};
  std::vector<core::Doc> printed;
  auto popPrinted = [&printed] {
    core::Doc top = std::move(printed.back());
    printed.pop_back();
    return top;
  };
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const Expr& x = *frame.expr;
    if (frame.nextOperand < operandCount(x)) {
      const Expr& next = operand(x, frame.nextOperand++);
      if (isLeaf(next)) {
        printed.push_back(printLeaf(next, argument));
      } else {
        frames.push_back({&next, 0});
      }
      continue;
    }
    const core::Nat& own = frames.size() == 1 ? precedence : argument;
    const core::Doc& name = printedName(x.kind());
    core::Doc doc;
    if (x.kind() == Expr::Kind::power) {
      core::Doc base = popPrinted();
      doc = core::reprConstructor(name, {std::move(base), core::reprNat(x.exponent())}, own);
    } else {
      core::Doc right = popPrinted();
      core::Doc left = popPrinted();
      doc = core::reprConstructor(name, {std::move(left), std::move(right)}, own);
    }
    frames.pop_back();
    printed.push_back(std::move(doc));
  }
  return popPrinted();
}

namespace {

// The home slot of a node in a table of `slots` slots, a power of two.
std::size_t homeSlot(const Expr::Node* node, std::size_t slots) noexcept {
  const std::uint64_t mixed =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node)) * 0x9e3779b97f4a7c15;
  return static_cast<std::size_t>(mixed >> 32) & (slots - 1);
}

// Classes of nodes known to stand for equal trees, as a union-find keyed by node. Each node
// met gets an entry (the node, its parent and, at a root, the size of its class) in chunks
// that never move, so that growing copies nothing; an open-addressing table, at most half
// full, maps nodes to their entries by index. Finding halves the path it follows, and
// merging hangs the smaller class under the larger, so the parent chains stay short.
// Nothing is allocated before the first merge.
class NodeClasses {
 public:
  // Puts x and y into one class; false when they were in one class already.
  bool merge(const Expr::Node* x, const Expr::Node* y) {
    std::uint32_t xRoot = find(indexOf(x));
    std::uint32_t yRoot = find(indexOf(y));
    if (xRoot == yRoot) return false;
    if (entry(xRoot).size < entry(yRoot).size) std::swap(xRoot, yRoot);
    entry(yRoot).parent = xRoot;
    entry(xRoot).size += entry(yRoot).size;
    return true;
  }

 private:
  struct Entry {
    const Expr::Node* node;
    std::uint32_t parent;
    std::uint32_t size;
  };
  static constexpr std::uint32_t kChunkBits = 9;
  static constexpr std::uint32_t kChunkEntries = 1U << kChunkBits;
  static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};

  Entry& entry(std::uint32_t index) noexcept {
    return chunks_[index >> kChunkBits][index & (kChunkEntries - 1)];
  }

  std::size_t home(const Expr::Node* node) const noexcept { return homeSlot(node, slots_.size()); }

  // The node's index, given to it with a class of its own when it is new.
  std::uint32_t indexOf(const Expr::Node* node) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t at = home(node);
    for (; slots_[at] != kEmpty; at = (at + 1) & (slots_.size() - 1)) {
      if (entry(slots_[at]).node == node) return slots_[at];
    }
    const std::uint32_t index = count_++;
    if ((index & (kChunkEntries - 1)) == 0) {
      chunks_.push_back(std::unique_ptr<Entry[]>(new Entry[kChunkEntries]));  // not zero-filled
    }
    entry(index) = {node, index, 1};
    slots_[at] = index;
    return index;
  }

  std::uint32_t find(std::uint32_t index) noexcept {
    while (entry(index).parent != index) {
      entry(index).parent = entry(entry(index).parent).parent;
      index = entry(index).parent;
    }
    return index;
  }

  // Doubles the table, filling it again from the entries.
  void grow() {
    const std::size_t size = slots_.empty() ? 64 : 2 * slots_.size();
    slots_ = std::vector<std::uint32_t>();
    slots_.assign(size, kEmpty);
    for (std::uint32_t index = 0; index < count_; ++index) {
      std::size_t at = home(entry(index).node);
      while (slots_[at] != kEmpty) at = (at + 1) & (size - 1);
      slots_[at] = index;
    }
  }

  std::vector<std::unique_ptr<Entry[]>> chunks_;
  std::uint32_t count_ = 0;
  std::vector<std::uint32_t> slots_;  // entry indices; a power of two of them, or none
};

// Whether symbols are the variable, for the symbols met last: a direct-mapped table of node
// addresses, each with the answer in its low bit (a node's address is even), allocated at the
// first symbol. A symbol met again finds its answer unless another took its slot in between,
// and one met once costs a store next to the comparison of its name, where remembering every
// symbol costs a look-up in a table that keeps growing.
class RecentAnswers {
 public:
  bool isVariable(const Expr& symbol, const core::Text& variable) {
    if (slots_ == nullptr) slots_ = std::make_unique<std::uintptr_t[]>(kSlots);
    const Expr::Node* node = NodeAccess::node(symbol);
    const auto address = reinterpret_cast<std::uintptr_t>(node);
    std::uintptr_t& slot = slots_[homeSlot(node, kSlots)];
    if ((slot & ~kAnswer) == address) return (slot & kAnswer) != 0;
    const bool answer = core::equalTexts(symbol.symbolName(), variable);
    slot = address | (answer ? kAnswer : 0);
    return answer;
  }

 private:
  static_assert(alignof(Expr::Node) > 1, "the low bit of a node's address is free");
  static constexpr std::size_t kSlots = 1024;  // 8 KB: stays in the first-level cache
  static constexpr std::uintptr_t kAnswer = 1;
  std::unique_ptr<std::uintptr_t[]> slots_;  // all 0 (empty) at first
};

}  // namespace

// Depth first with an explicit stack. Leaf pairs are compared on the spot and the walk goes
// on down one pair of inner operands, so only the other pair of inner operands, if any, waits
// on the stack. The order in which pairs are compared does not change the answer. Comparing
// what is at hand (leaf operands, a power's exponent) before descending touches every node of
// a deep chain once; holding them back until the left operand or the base is done touches
// them twice and made deep chains 1.5 to 3 times slower. The same node on both sides is equal
// without looking inside.
// A pair in which either node is shared may be met again through other parents, and its
// nodes with other partners. Such a pair puts its two nodes into one class of nodes taken as
// equal and is then compared like any other; a pair whose nodes are in one class already is
// skipped. Taking a pair as equal before it is compared is safe: any difference ends the walk
// at once, and a walk that ends without one has checked every merged pair at its own nodes,
// with its operand pairs in one class or compared in full, so by induction on the depth to
// which they agree, all nodes of a class stand for equal trees. Every merge joins two
// classes, so shared sub-trees cost about their nodes, not their pairs nor their unfolded
// size. Pairs of unshared nodes never touch the classes.
// Leaf pairs whose contents are slow to compare (long names, long numbers) join the classes in
// the same way, so that a shared long leaf met against an equal copy at every occurrence costs
// one comparison of its contents, not one per occurrence; but only when each leaf may be met
// again, being shared or an operand of a shared node, since a pair can be skipped only once
// both of its nodes were met before. A shared leaf met against copies that are met once each,
// or a leaf that is quick to compare, is compared on the spot, which costs less than a
// look-up. So is an unshared leaf under an unshared parent, even where a shared node higher up
// has it met again: following sharing down the walk made every comparison a quarter slower.
bool instBEqExpr(const Expr& a, const Expr& b) {
  std::vector<std::pair<const Expr*, const Expr*>> pending{{&a, &b}};
  NodeClasses classes;
  // Leaf operands of nodes that are shared or not; whether the leaves themselves are is read
  // only for leaves that are slow to compare.
  auto leavesEqual = [&classes](const Expr& x, const Expr& y, bool xParentShared,
                                bool yParentShared) {
    return leafEquals(x, y, [&] {
      const Expr::Node* xNode = NodeAccess::node(x);
      const Expr::Node* yNode = NodeAccess::node(y);
      return (xParentShared || xNode->shared()) && (yParentShared || yNode->shared()) &&
             (xNode == yNode || !classes.merge(xNode, yNode));
    });
  };
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    while (x != nullptr) {
      if (x->sharesNodeWith(*y)) break;
      if (isLeaf(*x)) {  // the roots, each met once
        if (!leafEquals(*x, *y, [] { return false; })) return false;
        break;
      }
      if (x->kind() != y->kind()) return false;
      const Expr::Node* xNode = NodeAccess::node(*x);
      const Expr::Node* yNode = NodeAccess::node(*y);
      const bool xShared = xNode->shared();
      const bool yShared = yNode->shared();
      if ((xShared || yShared) && !classes.merge(xNode, yNode)) break;
      if (x->kind() == Expr::Kind::power && !(x->exponent() == y->exponent())) return false;
      const Expr* nextX = nullptr;
      const Expr* nextY = nullptr;
      for (std::uint8_t i = 0; i < operandCount(*x); ++i) {
        const Expr& xi = operand(*x, i);
        const Expr& yi = operand(*y, i);
        if (isLeaf(xi)) {
          if (!leavesEqual(xi, yi, xShared, yShared)) return false;
        } else if (nextX == nullptr) {
          nextX = &xi;
          nextY = &yi;
        } else {
          pending.emplace_back(&xi, &yi);
        }
      }
      x = nextX;
      y = nextY;
    }
  }
  return true;
}

// Post-order over an explicit stack of (node, stage) frames; the derivatives of operands
// wait on the `results` stack, and leaf operands are differentiated on the spot. The stages
// follow the rules' order of construction: for mul a b, d a, then mul (d a) b, then d b,
// then mul a (d b); for power b n, the factor mul (constant n) (power b (n - 1)) before d b.
// The derivative of a node that is shared is remembered and reused when the node is met
// again, so shared sub-trees are differentiated once and their derivatives shared alike.
// Whether an operand is shared is read before this walk adds references of its own to it
// (the input operands that the rules repeat), so a tree that shares nothing remembers
// nothing. A shared symbol whose name is slow to compare with the variable is remembered too,
// so that a long name met at every level is compared once, but in a way that costs a symbol
// met only once next to nothing (see differentiateSharedLeaf).
Expr derivative(const core::Text& variable, const Expr& e) {
  if (isLeaf(e)) return differentiateLeaf(variable, e);
  if (e.kind() == Expr::Kind::power && e.exponent().isZero()) return zeroLeaf();
  struct Frame {
    const Expr* expr;
    std::uint8_t stage;
    bool remember;  // the node is shared: keep its derivative
  };
  std::vector<Frame> frames{{&e, 0, NodeAccess::node(e)->shared()}};
  std::vector<Expr> results;
  std::unordered_map<const Expr::Node*, Expr> remembered;
  RecentAnswers recentAnswers;
  // A remembered node's earlier result, or null.
  auto rememberedResult = [&remembered](const Expr& operand) -> const Expr* {
    const auto found = remembered.find(NodeAccess::node(operand));
    return found != remembered.end() ? &found->second : nullptr;
  };
  // A shared symbol whose name is slow to compare with the variable is compared once per
  // node: exactly for the longest names, whose comparison dwarfs remembering the result; for
  // the others as long as the node keeps its slot among the recent answers, which costs next
  // to nothing for a symbol met once. Symbols that keep taking each other's slots are compared
  // at every meeting, which their names, shorter than 16 KB, keep bounded.
  auto differentiateSharedLeaf = [&](const Expr& leaf) -> Expr {
    if (!slowToDifferentiate(variable, leaf)) return differentiateLeaf(variable, leaf);
    if (leaf.symbolName().size() < kVeryLongNameBytes) {
      return recentAnswers.isVariable(leaf, variable) ? oneLeaf() : zeroLeaf();
    }
    if (const Expr* found = rememberedResult(leaf)) return *found;
    Expr result = differentiateLeaf(variable, leaf);
    remembered.emplace(NodeAccess::node(leaf), result);
    return result;
  };
  // Zero powers give their result at once, and so do leaves; a remembered node gives its
  // earlier result; every other operand gets a frame. `shared` is read by the caller
  // beforehand.
  auto differentiate = [&](const Expr& operand, bool shared) {
    if (operand.kind() == Expr::Kind::power && operand.exponent().isZero()) {
      results.push_back(zeroLeaf());  // the base is not examined
      return;
    }
    if (isLeaf(operand)) {
      results.push_back(shared ? differentiateSharedLeaf(operand)
                               : differentiateLeaf(variable, operand));
      return;
    }
    if (const Expr* found = shared ? rememberedResult(operand) : nullptr) {
      results.push_back(*found);
      return;
    }
    frames.push_back({&operand, 0, shared});
  };
  auto isShared = [](const Expr& operand) { return NodeAccess::node(operand)->shared(); };
  auto popResult = [&results] {
    Expr top = std::move(results.back());
    results.pop_back();
    return top;
  };
  // Ends the top frame with its result.
  auto finish = [&](Expr result) {
    const Frame done = frames.back();
    frames.pop_back();
    if (done.remember) remembered.emplace(NodeAccess::node(*done.expr), result);
    results.push_back(std::move(result));
  };
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const Expr& x = *frame.expr;
    switch (x.kind()) {
      case Expr::Kind::add:
        if (frame.stage == 0) {
          frame.stage = 1;
          differentiate(x.left(), isShared(x.left()));
        } else if (frame.stage == 1) {
          frame.stage = 2;
          differentiate(x.right(), isShared(x.right()));
        } else {
          Expr dRight = popResult();
          Expr dLeft = popResult();
          finish(Expr::add(std::move(dLeft), std::move(dRight)));
        }
        break;
      case Expr::Kind::mul:
        if (frame.stage == 0) {
          frame.stage = 1;
          differentiate(x.left(), isShared(x.left()));
        } else if (frame.stage == 1) {
          frame.stage = 2;
          const bool rightShared = isShared(x.right());
          results.back() = Expr::mul(std::move(results.back()), x.right());
          differentiate(x.right(), rightShared);
        } else {
          Expr rightSummand = Expr::mul(x.left(), popResult());
          Expr leftSummand = popResult();
          finish(Expr::add(std::move(leftSummand), std::move(rightSummand)));
        }
        break;
      case Expr::Kind::power:  // exponent 1 or more: zero exponents never get a frame
        if (frame.stage == 0) {
          frame.stage = 1;
          const core::Nat& n = x.exponent();
          const bool baseShared = isShared(x.base());
          // The coefficient, then the reduced power, then their product, in the rule's order.
          Expr coefficient = Expr::constant(core::Int(n));
          Expr reduced = Expr::power(x.base(), n - core::Nat(1));
          results.push_back(Expr::mul(std::move(coefficient), std::move(reduced)));
          differentiate(x.base(), baseShared);
        } else {
          Expr dBase = popResult();
          Expr factor = popResult();
          finish(Expr::mul(std::move(factor), std::move(dBase)));
        }
        break;
      case Expr::Kind::constant:
      case Expr::Kind::symbol:
        break;  // leaves never get a frame
    }
  }
  return popResult();
}

bool derivativeSymbolSelfChecks(const core::Text& variable) {
  return instBEqExpr(derivative(variable, Expr::symbol(variable)), oneLeaf());
}

}  // namespace QZBrastovin::Foundation::Symbolic

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

// Built in this order: the printer's fixed texts (the printed names, compile-time literals),
// the printing and equality instances (plain functions), then the derivative's two leaf
// results, constant 0 and then constant 1.
QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_Symbolic(bool builtin) {
  using QZBrastovin::Foundation::Symbolic::constantOne;
  using QZBrastovin::Foundation::Symbolic::constantZero;
  using QZBrastovin::Foundation::Symbolic::Expr;
  using QZBrastovin::Foundation::Symbolic::NodeAccess;
  return QZBrastovin::core::initializeModule(
      moduleState, builtin, "QZBrastovin.Foundation.Symbolic", {initialize_QZBrastovin_core}, [] {
        // Shared by every derivative: their counts are sticky.
        constantZero.set(Expr::constant(0));
        NodeAccess::keepForever(constantZero.get());
        constantOne.set(Expr::constant(1));
        NodeAccess::keepForever(constantOne.get());
      });
}
