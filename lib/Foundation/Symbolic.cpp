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
  // Moves into `pending` every child of which this node is the last owner and that has
  // children of its own, so that releasing it cannot cascade down the tree.
  void detachChildrenInto(std::vector<std::shared_ptr<const Node>>& pending) noexcept;

  Payload payload;
};

void Expr::Node::detachChildrenInto(std::vector<std::shared_ptr<const Node>>& pending) noexcept {
  auto detach = [&pending](Expr& child) {
    if (child.node_ != nullptr && child.node_.use_count() == 1 && child.node_->hasChildren()) {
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

// Destruction without recursion: the subtrees this node alone owns are unlinked into a
// worklist and released one node at a time; each released node has already lost its own
// children to the worklist, so its destructor does constant work.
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

}  // namespace

// Post-order over an explicit stack: a node's document is built once the documents of its
// sub-expressions are on the `printed` stack. Only the root is printed at the caller's
// precedence; every sub-expression stands at argument precedence.
core::Doc instReprExpr(const Expr& e, const core::Nat& precedence) {
  const core::Nat& argument = core::argumentPrecedence();
  struct Frame {
    const Expr* expr;
    bool operandsPrinted;
  };
  std::vector<Frame> frames{{&e, false}};
  std::vector<core::Doc> printed;
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const Expr& x = *frame.expr;
    const core::Nat& own = frames.size() == 1 ? precedence : argument;
    const std::string_view name = printedName(x.kind());
    switch (x.kind()) {
      case Expr::Kind::constant:
        printed.push_back(
            core::reprConstructor(name, {core::reprInt(x.constantValue(), argument)}, own));
        frames.pop_back();
        break;
      case Expr::Kind::symbol:
        printed.push_back(core::reprConstructor(name, {core::reprText(x.symbolName())}, own));
        frames.pop_back();
        break;
      case Expr::Kind::add:
      case Expr::Kind::mul:
        if (!frame.operandsPrinted) {
          frame.operandsPrinted = true;
          frames.push_back({&x.right(), false});
          frames.push_back({&x.left(), false});  // printed first, so lower on `printed`
        } else {
          core::Doc right = std::move(printed.back());
          printed.pop_back();
          core::Doc left = std::move(printed.back());
          printed.pop_back();
          printed.push_back(core::reprConstructor(name, {std::move(left), std::move(right)}, own));
          frames.pop_back();
        }
        break;
      case Expr::Kind::power:
        if (!frame.operandsPrinted) {
          frame.operandsPrinted = true;
          frames.push_back({&x.base(), false});
        } else {
          core::Doc base = std::move(printed.back());
          printed.pop_back();
          printed.push_back(
              core::reprConstructor(name, {std::move(base), core::reprNat(x.exponent())}, own));
          frames.pop_back();
        }
        break;
    }
  }
  return std::move(printed.back());
}

// Pairs still to compare wait on an explicit stack, left operands on top so that they are
// compared first. The same node on both sides is equal without looking inside.
bool instBEqExpr(const Expr& a, const Expr& b) {
  std::vector<std::pair<const Expr*, const Expr*>> pending{{&a, &b}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x->sharesNodeWith(*y)) continue;
    if (x->kind() != y->kind()) return false;
    switch (x->kind()) {
      case Expr::Kind::constant:
        if (!(x->constantValue() == y->constantValue())) return false;
        break;
      case Expr::Kind::symbol:
        if (!core::equalTexts(x->symbolName(), y->symbolName())) return false;
        break;
      case Expr::Kind::add:
      case Expr::Kind::mul:
        pending.emplace_back(&x->right(), &y->right());
        pending.emplace_back(&x->left(), &y->left());
        break;
      case Expr::Kind::power:
        // Comparing the exponents before the bases gives the same answer, only sooner.
        if (!(x->exponent() == y->exponent())) return false;
        pending.emplace_back(&x->base(), &y->base());
        break;
    }
  }
  return true;
}

// Post-order over an explicit stack of (node, stage) frames; the derivatives of operands
// wait on the `results` stack. The stages follow the rules' order of construction: for
// mul a b, d a, then mul (d a) b, then d b, then mul a (d b); for power b n, the factor
// mul (constant n) (power b (n - 1)) before d b.
Expr derivative(const core::Text& variable, const Expr& e) {
  struct Frame {
    const Expr* expr;
    std::uint8_t stage;
  };
  std::vector<Frame> frames{{&e, 0}};
  std::vector<Expr> results;
  auto popResult = [&results] {
    Expr top = std::move(results.back());
    results.pop_back();
    return top;
  };
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const Expr& x = *frame.expr;
    switch (x.kind()) {
      case Expr::Kind::constant:
        results.push_back(zeroLeaf());
        frames.pop_back();
        break;
      case Expr::Kind::symbol:
        results.push_back(core::equalTexts(x.symbolName(), variable) ? oneLeaf() : zeroLeaf());
        frames.pop_back();
        break;
      case Expr::Kind::add:
        if (frame.stage == 0) {
          frame.stage = 1;
          frames.push_back({&x.left(), 0});
        } else if (frame.stage == 1) {
          frame.stage = 2;
          frames.push_back({&x.right(), 0});
        } else {
          Expr dRight = popResult();
          Expr dLeft = popResult();
          results.push_back(Expr::add(std::move(dLeft), std::move(dRight)));
          frames.pop_back();
        }
        break;
      case Expr::Kind::mul:
        if (frame.stage == 0) {
          frame.stage = 1;
          frames.push_back({&x.left(), 0});
        } else if (frame.stage == 1) {
          results.back() = Expr::mul(std::move(results.back()), x.right());
          frame.stage = 2;
          frames.push_back({&x.right(), 0});
        } else {
          Expr rightSummand = Expr::mul(x.left(), popResult());
          Expr leftSummand = popResult();
          results.push_back(Expr::add(std::move(leftSummand), std::move(rightSummand)));
          frames.pop_back();
        }
        break;
      case Expr::Kind::power:
        if (x.exponent().isZero()) {
          results.push_back(zeroLeaf());  // the base is not examined
          frames.pop_back();
        } else if (frame.stage == 0) {
          const core::Nat& n = x.exponent();
          results.push_back(
              Expr::mul(Expr::constant(core::Int(n)), Expr::power(x.base(), n - core::Nat(1))));
          frame.stage = 1;
          frames.push_back({&x.base(), 0});
        } else {
          Expr dBase = popResult();
          Expr factor = popResult();
          results.push_back(Expr::mul(std::move(factor), std::move(dBase)));
          frames.pop_back();
        }
        break;
    }
  }
  return std::move(results.back());
}

bool derivativeSymbolSelfChecks(const core::Text& variable) {
  return instBEqExpr(derivative(variable, Expr::symbol(variable)), oneLeaf());
}

}  // namespace QZBrastovin::Foundation::Symbolic

namespace {
bool initialised = false;
}  // namespace

// Built in this order: the printer's fixed pieces (the printed names, compile-time literals),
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
