#include "lib/Foundation/Symbolic.hpp"

#include <array>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/Repr.hpp"

namespace QZBrastovin::Foundation::Symbolic {

// The payload's alternative index is the constructor code; `add` and `mul` share a shape.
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
  ~Node();

  bool hasChildren() const noexcept { return payload.index() >= 2; }
  // Moves into `pending` every child that has children of its own, shared or not, so that
  // releasing this node's members cannot cascade down the tree.
  void detachChildrenInto(std::vector<std::shared_ptr<const Node>>& pending) noexcept;

  Payload payload;
};

void Expr::Node::detachChildrenInto(std::vector<std::shared_ptr<const Node>>& pending) noexcept {
  auto detach = [&pending](Expr& child) {
    if (child.node_ != nullptr && child.node_->hasChildren()) {
      pending.push_back(std::move(child.node_));
    }
  };
  switch (payload.index()) {
    case 2:
      detach(std::get<2>(payload).left);
      detach(std::get<2>(payload).right);
      break;
    case 3:
      detach(std::get<3>(payload).left);
      detach(std::get<3>(payload).right);
      break;
    case 4:
      detach(std::get<4>(payload).base);
      break;
    default:
      break;
  }
}

// Destruction without recursion: the inner children are unlinked into a worklist and released
// one node at a time. A node whose last reference is the worklist's loses its own children to
// the worklist first, so its destructor does constant work; a node still shared elsewhere
// (add e e, say, holds e twice) is merely let go and taken apart by whoever releases it last.
Expr::Node::~Node() {
  std::vector<std::shared_ptr<const Node>> pending;
  detachChildrenInto(pending);
  while (!pending.empty()) {
    std::shared_ptr<const Node> node = std::move(pending.back());
    pending.pop_back();
    // Every node is created mutable and is only viewed as const, so the last owner may
    // take its children apart.
    if (node.use_count() == 1) const_cast<Node&>(*node).detachChildrenInto(pending);
  }
}

Expr Expr::constant(core::Int value) {
  return Expr(std::make_shared<Node>(std::in_place_index<0>, std::move(value)));
}

Expr Expr::symbol(core::Text name) {
  return Expr(std::make_shared<Node>(std::in_place_index<1>, std::move(name)));
}

Expr Expr::add(Expr left, Expr right) {
  return Expr(std::make_shared<Node>(std::in_place_index<2>,
                                     Node::Binary{std::move(left), std::move(right)}));
}

Expr Expr::mul(Expr left, Expr right) {
  return Expr(std::make_shared<Node>(std::in_place_index<3>,
                                     Node::Binary{std::move(left), std::move(right)}));
}

Expr Expr::power(Expr base, core::Nat exponent) {
  return Expr(std::make_shared<Node>(std::in_place_index<4>,
                                     Node::Power{std::move(base), std::move(exponent)}));
}

core::Nat Expr::ctorIdx(const Expr& e) {
  return static_cast<std::uint64_t>(e.kind());
}

Expr::Kind Expr::kind() const noexcept {
  return static_cast<Kind>(node_->payload.index());
}

const core::Int& Expr::constantValue() const {
  return std::get<0>(node_->payload);
}

const core::Text& Expr::symbolName() const {
  return std::get<1>(node_->payload);
}

const Expr& Expr::left() const {
  return node_->payload.index() == 3 ? std::get<3>(node_->payload).left
                                     : std::get<2>(node_->payload).left;
}

const Expr& Expr::right() const {
  return node_->payload.index() == 3 ? std::get<3>(node_->payload).right
                                     : std::get<2>(node_->payload).right;
}

const Expr& Expr::base() const {
  return std::get<4>(node_->payload).base;
}

const core::Nat& Expr::exponent() const {
  return std::get<4>(node_->payload).exponent;
}

namespace {

constexpr std::array<std::string_view, 5> kPrintedNames = {
    "QZBrastovin.Foundation.Symbolic.Expr.constant", "QZBrastovin.Foundation.Symbolic.Expr.symbol",
    "QZBrastovin.Foundation.Symbolic.Expr.add", "QZBrastovin.Foundation.Symbolic.Expr.mul",
    "QZBrastovin.Foundation.Symbolic.Expr.power"};

std::string_view printedName(Expr::Kind kind) {
  return kPrintedNames[static_cast<std::size_t>(kind)];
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

// The operands of a sum, product or power, in the order of the data model.
std::uint8_t operandCount(const Expr& e) noexcept {
  return e.kind() == Expr::Kind::power ? 1 : 2;
}

const Expr& operand(const Expr& e, std::uint8_t index) {
  if (e.kind() == Expr::Kind::power) return e.base();
  return index == 0 ? e.left() : e.right();
}

core::Doc printLeaf(const Expr& leaf, const core::Nat& precedence) {
  const std::string_view name = printedName(leaf.kind());
  if (leaf.kind() == Expr::Kind::constant) {
    return core::reprConstructor(
        name, {core::reprInt(leaf.constantValue(), core::argumentPrecedence())}, precedence);
  }
  return core::reprConstructor(name, {core::reprText(leaf.symbolName())}, precedence);
}

// Whether a constant or a symbol equals an expression of any kind.
bool leafEquals(const Expr& leaf, const Expr& other) {
  if (leaf.kind() != other.kind()) return false;
  if (leaf.kind() == Expr::Kind::constant) return leaf.constantValue() == other.constantValue();
  return core::equalTexts(leaf.symbolName(), other.symbolName());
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
    const std::string_view name = printedName(x.kind());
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

// Depth first with an explicit stack. Leaf pairs are compared on the spot and the walk goes
// on down one pair of inner operands, so only the other pair of inner operands, if any, waits
// on the stack. The order in which pairs are compared does not change the answer. Comparing
// what is at hand (leaf operands, a power's exponent) before descending touches every node of
// a deep chain once; holding them back until the left operand or the base is done, as the
// definition reads, touches them twice and made deep chains 1.5 to 3 times slower. The same
// node on both sides is equal without looking inside.
bool instBEqExpr(const Expr& a, const Expr& b) {
  std::vector<std::pair<const Expr*, const Expr*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    while (x != nullptr) {
      if (x->sharesNodeWith(*y)) break;
      if (isLeaf(*x)) {
        if (!leafEquals(*x, *y)) return false;
        break;
      }
      if (x->kind() != y->kind()) return false;
      if (x->kind() == Expr::Kind::power && !(x->exponent() == y->exponent())) return false;
      const Expr* nextX = nullptr;
      const Expr* nextY = nullptr;
      for (std::uint8_t i = 0; i < operandCount(*x); ++i) {
        const Expr& xi = operand(*x, i);
        const Expr& yi = operand(*y, i);
        if (isLeaf(xi)) {
          if (!leafEquals(xi, yi)) return false;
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
Expr derivative(const core::Text& variable, const Expr& e) {
  if (isLeaf(e)) return differentiateLeaf(variable, e);
  if (e.kind() == Expr::Kind::power && e.exponent().isZero()) return zeroLeaf();
  struct Frame {
    const Expr* expr;
    std::uint8_t stage;
  };
  std::vector<Frame> frames{{&e, 0}};
  std::vector<Expr> results;
  // Leaves and zero powers give their result at once; every other operand gets a frame.
  auto differentiate = [&](const Expr& operand) {
    if (isLeaf(operand)) {
      results.push_back(differentiateLeaf(variable, operand));
    } else if (operand.kind() == Expr::Kind::power && operand.exponent().isZero()) {
      results.push_back(zeroLeaf());  // the base is not examined
    } else {
      frames.push_back({&operand, 0});
    }
  };
  auto popResult = [&results] {
    Expr top = std::move(results.back());
    results.pop_back();
    return top;
  };
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const Expr& x = *frame.expr;
    switch (x.kind()) {
      case Expr::Kind::add:
        if (frame.stage == 0) {
          frame.stage = 1;
          differentiate(x.left());
        } else if (frame.stage == 1) {
          frame.stage = 2;
          differentiate(x.right());
        } else {
          Expr dRight = popResult();
          Expr dLeft = popResult();
          frames.pop_back();
          results.push_back(Expr::add(std::move(dLeft), std::move(dRight)));
        }
        break;
      case Expr::Kind::mul:
        if (frame.stage == 0) {
          frame.stage = 1;
          differentiate(x.left());
        } else if (frame.stage == 1) {
          frame.stage = 2;
          results.back() = Expr::mul(std::move(results.back()), x.right());
          differentiate(x.right());
        } else {
          Expr rightSummand = Expr::mul(x.left(), popResult());
          Expr leftSummand = popResult();
          frames.pop_back();
          results.push_back(Expr::add(std::move(leftSummand), std::move(rightSummand)));
        }
        break;
      case Expr::Kind::power:  // exponent 1 or more: zero exponents never get a frame
        if (frame.stage == 0) {
          frame.stage = 1;
          const core::Nat& n = x.exponent();
          // Sequenced, as written: the coefficient, then the reduced power, then their product.
          Expr coefficient = Expr::constant(core::Int(n));
          Expr reduced = Expr::power(x.base(), n - core::Nat(1));
          results.push_back(Expr::mul(std::move(coefficient), std::move(reduced)));
          differentiate(x.base());
        } else {
          Expr dBase = popResult();
          Expr factor = popResult();
          frames.pop_back();
          results.push_back(Expr::mul(std::move(factor), std::move(dBase)));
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
bool initialised = false;
}  // namespace

// Built in this order: the printer's fixed texts (the printed names, compile-time literals),
// the printing and equality instances (plain functions), then the derivative's two leaf
// results, constant 0 and then constant 1.
core::Outcome<void> initialize_QZBrastovin_Foundation_Symbolic(bool builtin) {
  using QZBrastovin::Foundation::Symbolic::constantOne;
  using QZBrastovin::Foundation::Symbolic::constantZero;
  using QZBrastovin::Foundation::Symbolic::Expr;
  return core::initializeModule(initialised, builtin, "QZBrastovin.Foundation.Symbolic",
                                {initialize_core}, [] {
                                  constantZero.set(Expr::constant(0));
                                  constantOne.set(Expr::constant(1));
                                });
}
