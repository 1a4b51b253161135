// Symbolic expressions: the constructor printer, structural equality, the derivative rules
// with their sharing of input sub-expressions, and trees a million levels deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "core/testing/ReferenceCounts.hpp"
#include "tests/PeakHeap.hpp"
#include "tests/SmallStack.hpp"
#include "tests/TestText.hpp"

namespace core = QZBrastovin::core;

namespace {

using test_text::lines;
using test_text::minusTenTo;
using test_text::tenTo;

using core::Int;
using core::Nat;
using QZBrastovin::Foundation::Symbolic::Expr;
namespace S = QZBrastovin::Foundation::Symbolic;

class SymbolicTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_Foundation_Symbolic(true).ok()); }
};

Expr c(std::int64_t v) {
  return Expr::constant(v);
}
Expr s(const char* name) {
  return Expr::symbol(name);
}
Expr add(Expr a, Expr b) {
  return Expr::add(std::move(a), std::move(b));
}
Expr mul(Expr a, Expr b) {
  return Expr::mul(std::move(a), std::move(b));
}
Expr pw(Expr b, Nat n) {
  return Expr::power(std::move(b), std::move(n));
}

std::string render(const Expr& e, const Nat& precedence = 0) {
  return core::render(S::instReprExpr(e, precedence));
}

const Nat kTwoTo64 = Nat::fromDecimal("18446744073709551616");
const std::string kConstant = "QZBrastovin.Foundation.Symbolic.Expr.constant";
const std::string kSymbol = "QZBrastovin.Foundation.Symbolic.Expr.symbol";
const std::string kAdd = "QZBrastovin.Foundation.Symbolic.Expr.add";
const std::string kMul = "QZBrastovin.Foundation.Symbolic.Expr.mul";
const std::string kPower = "QZBrastovin.Foundation.Symbolic.Expr.power";

TEST_F(SymbolicTest, OneLinePrintedTexts) {
  struct Case {
    Expr e;
    Nat precedence;
    std::string text;
    std::size_t columns;
  };
  const std::vector<Case> cases = {
      {c(5), 0, kConstant + " 5", 47},
      {c(0), 0, kConstant + " 0", 47},
      {c(-3), 0, kConstant + " (-3)", 50},
      {c(-3), 1023, kConstant + " (-3)", 50},
      {c(-3), 1024, "(" + kConstant + " (-3))", 52},
      {s("x"), 0, kSymbol + " \"x\"", 47},
      {s(""), 0, kSymbol + " \"\"", 46},
      {s("a\"b\\c\nd\re'"), 0, kSymbol + " \"a\\\"b\\\\c\\nd\\x0de'\"", 62},
      {pw(s("x"), 2), 0, kPower + " (" + kSymbol + " \"x\") 2", 94},
      {pw(s("x"), 2), 1024, "(" + kPower + " (" + kSymbol + " \"x\") 2)", 96},
      {pw(s("x"), 2), 5000, "(" + kPower + " (" + kSymbol + " \"x\") 2)", 96},
      {pw(s("x"), 2), kTwoTo64, "(" + kPower + " (" + kSymbol + " \"x\") 2)", 96},
      {pw(c(-2), kTwoTo64), 0, kPower + " (" + kConstant + " (-2)) 18446744073709551616", 116},
  };
  for (const Case& k : cases) {
    const std::string text = render(k.e, k.precedence);
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(text.size(), k.columns) << text;
  }
}

TEST_F(SymbolicTest, ApplicationsWiderThanTheLineBreakBeforeEachArgument) {
  EXPECT_EQ(
      lines(render(add(c(-3), s("x")))),
      (std::vector<std::string>{kAdd, "  (" + kConstant + " (-3))", "  (" + kSymbol + " \"x\")"}));
  EXPECT_EQ(lines(render(add(c(-3), s("x")), 1024)),
            (std::vector<std::string>{"(" + kAdd, "  (" + kConstant + " (-3))",
                                      "  (" + kSymbol + " \"x\"))"}));
  EXPECT_EQ(lines(render(mul(c(0), c(1)))),
            (std::vector<std::string>{kMul, "  (" + kConstant + " 0)", "  (" + kConstant + " 1)"}));
  // Columns count code points: 120 columns holding one two-byte letter stay on one line.
  const std::string name(26, 'e');
  EXPECT_EQ(render(pw(Expr::symbol(name + "\xc3\xa9"), 2)),
            kPower + " (" + kSymbol + " \"" + name + "\xc3\xa9\") 2");
  EXPECT_EQ(lines(render(pw(Expr::symbol(name + "\xc3\xa9" + "e"), 2))).size(), 3U);
}

TEST_F(SymbolicTest, NestedArgumentsAreIndentedByTheirParentheses) {
  const Expr wide = mul(add(s("alpha"), s("beta")), pw(s("gamma"), 3));
  EXPECT_EQ(lines(render(wide)), (std::vector<std::string>{
                                     kMul,
                                     "  (" + kAdd,
                                     "    (" + kSymbol + " \"alpha\")",
                                     "    (" + kSymbol + " \"beta\"))",
                                     "  (" + kPower + " (" + kSymbol + " \"gamma\") 3)",
                                 }));
}

TEST_F(SymbolicTest, ConstructorCodes) {
  EXPECT_EQ(Expr::ctorIdx(c(-1)), Nat(0));
  EXPECT_EQ(Expr::ctorIdx(s("x")), Nat(1));
  EXPECT_EQ(Expr::ctorIdx(add(c(1), c(2))), Nat(2));
  EXPECT_EQ(Expr::ctorIdx(mul(c(1), c(2))), Nat(3));
  EXPECT_EQ(Expr::ctorIdx(pw(c(1), 0)), Nat(4));
}

TEST_F(SymbolicTest, StructuralEquality) {
  struct Case {
    Expr a;
    Expr b;
    bool equal;
  };
  const Expr big = Expr::constant(Int::fromDecimal(minusTenTo(40)));
  const std::vector<Case> cases = {
      {s("x"), s("x"), true},
      {s("x"), s("X"), false},
      {s(""), s(""), true},
      {s(""), c(0), false},
      {c(2), pw(c(2), 1), false},
      {c(2), c(-2), false},
      {big, Expr::constant(Int::fromDecimal(minusTenTo(40))), true},
      {big, Expr::constant(Int::fromDecimal(minusTenTo(39) + "1")), false},
      {add(s("x"), s("y")), add(s("y"), s("x")), false},
      {add(s("x"), s("x")), add(s("x"), s("x")), true},
      {add(s("x"), s("y")), mul(s("x"), s("y")), false},
      {mul(s("x"), c(1)), mul(s("x"), c(1)), true},
      {mul(s("x"), c(1)), mul(s("x"), c(2)), false},
      {pw(s("x"), 2), pw(s("x"), 2), true},
      {pw(s("x"), 2), pw(s("x"), 3), false},
      {pw(s("x"), kTwoTo64), pw(s("x"), kTwoTo64), true},
      {pw(s("x"), kTwoTo64), pw(s("y"), kTwoTo64), false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(S::instBEqExpr(k.a, k.b), k.equal) << render(k.a) << "\nvs\n" << render(k.b);
    EXPECT_EQ(S::instBEqExpr(k.b, k.a), k.equal) << render(k.b) << "\nvs\n" << render(k.a);
  }
}

// A handle given a sub-tree of the tree it alone holds: the sub-tree must outlive the old root.
TEST_F(SymbolicTest, AssigningASubTreeOfItselfKeepsTheSubTree) {
  struct Case {
    const char* what;
    std::function<void(Expr&)> assign;
    Expr expected;
  };
  const std::vector<Case> cases = {
      {"left", [](Expr& e) { e = e.left(); }, s("x")},
      {"right", [](Expr& e) { e = e.right(); }, pw(mul(s("y"), c(-2)), 3)},
      {"right base", [](Expr& e) { e = e.right().base(); }, mul(s("y"), c(-2))},
      {"right base right", [](Expr& e) { e = e.right().base().right(); }, c(-2)},
      {"moved left", [](Expr& e) { e = std::move(e.left()); }, s("x")},
      {"itself", [](Expr& e) { e = static_cast<const Expr&>(e); },
       add(s("x"), pw(mul(s("y"), c(-2)), 3))},
      {"itself moved", [](Expr& e) { e = std::move(*&e); }, add(s("x"), pw(mul(s("y"), c(-2)), 3))},
  };
  for (const Case& k : cases) {
    Expr e = add(s("x"), pw(mul(s("y"), c(-2)), 3));
    k.assign(e);
    EXPECT_TRUE(S::instBEqExpr(e, k.expected)) << k.what;
    EXPECT_EQ(render(e), render(k.expected)) << k.what;
  }
}

// Counts that reach 2^31 stay high for good, so that no number of handles wraps one to zero.
TEST_F(SymbolicTest, ReferenceCountsStickAtTheCeilingInsteadOfWrapping) {
  namespace D = core::testing;
  constexpr std::uint32_t kCeiling = std::uint32_t{1} << 31;
  for (std::uint32_t start : {kCeiling - 1, kCeiling, ~std::uint32_t{0} - 1}) {
    Expr e = add(s("x"), c(1));
    D::setReferenceCount(e, start);
    { const Expr copies[] = {e, e, e}; }
    EXPECT_GE(D::referenceCount(e), kCeiling) << start;
    EXPECT_TRUE(S::instBEqExpr(e, add(s("x"), c(1)))) << start;
    D::setReferenceCount(e, 1);  // this handle frees it
  }
  // A decrement that finds the count at the ceiling keeps it there too.
  Expr e = c(7);
  Expr copy = e;
  D::setReferenceCount(e, kCeiling);
  copy = c(0);
  EXPECT_GE(D::referenceCount(e), kCeiling);
  D::setReferenceCount(e, 1);
  // The derivative's shared leaves are kept for the whole process.
  EXPECT_GE(D::referenceCount(S::derivative("x", s("y"))), kCeiling);
  EXPECT_GE(D::referenceCount(S::derivative("x", s("x"))), kCeiling);
}

TEST_F(SymbolicTest, DerivativeRulesBuildExactlyTheWrittenShapes) {
  struct Case {
    const char* variable;
    Expr e;
    Expr expected;
  };
  const Expr x = s("x");
  const std::vector<Case> cases = {
      {"x", mul(s("x"), s("y")), add(mul(c(1), s("y")), mul(s("x"), c(0)))},
      {"x", pw(s("x"), 0), c(0)},
      {"x", pw(s("x"), 1), mul(mul(c(1), pw(s("x"), 0)), c(1))},
      {"x", pw(s("x"), 2), mul(mul(c(2), pw(s("x"), 1)), c(1))},
      {"x", pw(s("x"), 3), mul(mul(c(3), pw(s("x"), 2)), c(1))},
      {"x", s("y"), c(0)},
      {"x", pw(s("y"), 3), mul(mul(c(3), pw(s("y"), 2)), c(0))},
      {"x", c(-5), c(0)},
      {"x", s("X"), c(0)},
      {"X", s("X"), c(1)},
      {"", s(""), c(1)},
      {"", s("x"), c(0)},
      {"x", s(""), c(0)},
      {"x", add(s("x"), c(7)), add(c(1), c(0))},
      {"x", mul(s("x"), s("x")), add(mul(c(1), s("x")), mul(s("x"), c(1)))},
      {"x", pw(add(s("x"), c(1)), 0), c(0)},
      {"x", mul(pw(s("x"), 0), pw(s("x"), 0)),
       add(mul(c(0), pw(s("x"), 0)), mul(pw(s("x"), 0), c(0)))},
      {"x", pw(mul(c(2), s("x")), 2),
       mul(mul(c(2), pw(mul(c(2), s("x")), 1)), add(mul(c(0), s("x")), mul(c(2), c(1))))},
      {"x", pw(s("x"), kTwoTo64),
       mul(mul(Expr::constant(Int(kTwoTo64)), pw(s("x"), Nat::fromDecimal("18446744073709551615"))),
           c(1))},
  };
  for (const Case& k : cases) {
    const Expr d = S::derivative(k.variable, k.e);
    EXPECT_TRUE(S::instBEqExpr(d, k.expected)) << "d/d\"" << k.variable << "\" of\n"
                                               << render(k.e) << "\ngave\n"
                                               << render(d) << "\nexpected\n"
                                               << render(k.expected);
  }
}

TEST_F(SymbolicTest, DerivativeReusesTheInputSubExpressions) {
  const Expr a = add(s("x"), c(1));
  const Expr b = pw(s("y"), 2);
  const Expr product = S::derivative("x", mul(a, b));
  // add (mul (d a) b) (mul a (d b))
  EXPECT_TRUE(product.left().right().sharesNodeWith(b));
  EXPECT_TRUE(product.right().left().sharesNodeWith(a));

  const Expr powered = S::derivative("x", pw(a, 5));
  // mul (mul (constant 5) (power a 4)) (d a)
  EXPECT_TRUE(powered.left().right().base().sharesNodeWith(a));
  EXPECT_EQ(powered.left().right().exponent(), Nat(4));
}

TEST_F(SymbolicTest, LeafResultsAreTheInitialisersConstants) {
  const Expr d = S::derivative("x", add(s("x"), add(s("x"), mul(c(4), s("y")))));
  // add 1 (add 1 (add (mul 0 y) (mul 4 0)))
  EXPECT_TRUE(d.left().sharesNodeWith(d.right().left()));
  EXPECT_TRUE(d.right().right().left().left().sharesNodeWith(d.right().right().right().right()));
  EXPECT_TRUE(S::instBEqExpr(d.left(), c(1)));
  EXPECT_TRUE(S::instBEqExpr(d.right().right().left().left(), c(0)));
}

TEST(SymbolicBeforeInitialisation, DerivativeBuildsItsLeavesOnTheSpot) {
  const Expr d = S::derivative("x", mul(Expr::symbol("x"), Expr::symbol("y")));
  EXPECT_TRUE(S::instBEqExpr(d, add(mul(c(1), s("y")), mul(s("x"), c(0)))));
  EXPECT_TRUE(S::derivativeSymbolSelfChecks("x"));
}

TEST_F(SymbolicTest, SelfCheckHoldsForEveryText) {
  for (const char* v : {"x", "", "X", "\xc3\xa9", "a b\n\"", "long name with spaces"}) {
    EXPECT_TRUE(S::derivativeSymbolSelfChecks(v)) << v;
  }
}

TEST_F(SymbolicTest, InitialiserRunsOnceAfterTheCore) {
  ASSERT_TRUE(initialize_QZBrastovin_Foundation_Symbolic(true).ok());
  EXPECT_EQ(core::constructionLog(),
            (std::vector<std::string>{"core", "QZBrastovin.Foundation.Symbolic"}));
}

// Deep trees: a million levels, far beyond what recursion survives; the deep work runs on a
// thread with a small stack, so that anything recursing once per level overflows at once.
constexpr std::size_t kDepth = 1'000'000;
// Deep enough that recursion once per level overflows the small stack many times over; used
// where a million levels would only cost sanitizer time.
constexpr std::size_t kSmallStackDepth = 100'000;

// add (add (... (add x (constant 1)) ...) (constant depth - 1)) (constant depth)
Expr addChain(std::size_t depth, const char* innermost = "x") {
  Expr e = Expr::symbol(innermost);
  for (std::size_t i = 1; i <= depth; ++i) e = Expr::add(std::move(e), Expr::constant(Int(i)));
  return e;
}

// power (power (... (power x 2) ...) 2) 2
Expr powerChain(std::size_t depth) {
  Expr e = Expr::symbol("x");
  for (std::size_t i = 0; i < depth; ++i) e = Expr::power(std::move(e), 2);
  return e;
}

TEST_F(SymbolicTest, MillionLevelAddChainsCompare) {
  test_stack::runOnSmallStack([] {
    const Expr chain = addChain(kDepth);
    {
      const Expr copy = chain;
      EXPECT_TRUE(S::instBEqExpr(copy, chain));
    }
    EXPECT_TRUE(S::instBEqExpr(chain, addChain(kDepth)));
    EXPECT_FALSE(S::instBEqExpr(chain, addChain(kDepth, "y")));  // differs only at the bottom
    EXPECT_FALSE(S::instBEqExpr(chain, addChain(kDepth - 1)));
  });
}

TEST_F(SymbolicTest, MillionLevelAddChainDerivative) {
  test_stack::runOnSmallStack([] {
    Expr chain = addChain(kDepth);
    Expr d = S::derivative("x", chain);
    Expr expected = Expr::constant(1);
    for (std::size_t i = 1; i <= kDepth; ++i) expected = Expr::add(std::move(expected), c(0));
    EXPECT_TRUE(S::instBEqExpr(d, expected));
    chain = c(0);  // the input goes first; the derivative and the expectation stay intact
    EXPECT_TRUE(S::instBEqExpr(d, expected));
  });
}

TEST_F(SymbolicTest, DeepPowerChainDerivativeSharesEveryBase) {
  test_stack::runOnSmallStack([] {
    Expr chain = powerChain(kSmallStackDepth);
    const Expr d = S::derivative("x", chain);
    // Level by level: mul (mul (constant 2) (power b 1)) (d b), with b the input's own base.
    const Expr* input = &chain;
    const Expr* result = &d;
    std::size_t levels = 0;
    bool shapesHold = true;
    while (input->kind() == Expr::Kind::power && shapesHold) {
      shapesHold = result->kind() == Expr::Kind::mul &&
                   result->left().right().base().sharesNodeWith(input->base()) &&
                   result->left().right().exponent() == Nat(1) &&
                   result->left().left().constantValue() == Int(2);
      result = &result->right();
      input = &input->base();
      ++levels;
    }
    EXPECT_TRUE(shapesHold);
    EXPECT_EQ(levels, kSmallStackDepth);
    EXPECT_TRUE(S::instBEqExpr(*result, c(1)));
    EXPECT_TRUE(S::instBEqExpr(chain, powerChain(kSmallStackDepth)));
    chain = c(0);  // the shared bases now live only inside the derivative
  });
}

TEST_F(SymbolicTest, DeepMulChainIsDifferentiatedInLinearShape) {
  test_stack::runOnSmallStack([] {
    // mul (... (mul x x) ...) x: each level reuses its left factor in the right summand.
    Expr chain = Expr::symbol("x");
    for (std::size_t i = 0; i < kSmallStackDepth; ++i) chain = Expr::mul(std::move(chain), s("x"));
    const Expr d = S::derivative("x", chain);
    const Expr* input = &chain;
    const Expr* result = &d;
    bool shared = true;
    for (std::size_t i = 0; i < kSmallStackDepth && shared; ++i) {
      shared = result->right().left().sharesNodeWith(input->left());
      result = &result->left().left();
      input = &input->left();
    }
    EXPECT_TRUE(shared);
    EXPECT_TRUE(S::instBEqExpr(*result, c(1)));
  });
}

TEST_F(SymbolicTest, MillionLevelsSharingOneSubExpressionTwiceAreReleased) {
  test_stack::runOnSmallStack([] {
    // add e e at every level: each node is held twice by its parent, so no parent is ever the
    // last owner of its child when it looks; releasing must still not cascade level by level.
    Expr e = s("x");
    for (std::size_t i = 0; i < kDepth; ++i) {
      e = i % 3 == 0 ? Expr::add(e, e) : i % 3 == 1 ? Expr::mul(e, e) : Expr::add(e, pw(e, 2));
    }
    const Expr copy = e;
    EXPECT_TRUE(S::instBEqExpr(e, copy));
    EXPECT_TRUE(e.left().sharesNodeWith(e.right()));  // the last level is add e e
    e = c(0);                                         // the copy is the last owner now
  });
}

TEST_F(SymbolicTest, DocumentOfAHundredThousandLevelsIsBuiltAndReleased) {
  test_stack::runOnSmallStack([] {
    // Rendering such a tree is quadratic in its output (the indentation grows with depth), so
    // only the document is built here: far deeper than recursion on the default stack allows.
    const Expr chain = powerChain(100'000);
    core::Doc doc = S::instReprExpr(chain, 0);
    EXPECT_NE(doc.node(), nullptr);
    doc = core::Doc::empty();
  });
}

// ---- Shared sub-trees ------------------------------------------------------------------------

// mul e e, `levels` times over `leaf`: levels + 1 nodes standing for a tree of 2^(levels+1) - 1.
Expr sharedSquaring(std::size_t levels, const Expr& leaf) {
  Expr e = leaf;
  for (std::size_t i = 0; i < levels; ++i) e = mul(e, e);
  return e;
}

// The same tree with no node shared: every operand built on its own.
Expr unsharedSquaring(std::size_t levels, const Expr& leafShape) {
  if (levels == 0) return Expr::symbol(leafShape.symbolName());
  return mul(unsharedSquaring(levels - 1, leafShape), unsharedSquaring(levels - 1, leafShape));
}

TEST_F(SymbolicTest, SharedSubTreesGiveTheSameAnswersAsTheirUnfoldedTrees) {
  for (std::size_t levels : {0u, 1u, 2u, 5u, 9u}) {
    SCOPED_TRACE(levels);
    const Expr shared = sharedSquaring(levels, s("x"));
    const Expr unfolded = unsharedSquaring(levels, s("x"));
    EXPECT_TRUE(S::instBEqExpr(shared, unfolded));
    EXPECT_TRUE(S::instBEqExpr(unfolded, shared));
    EXPECT_FALSE(S::instBEqExpr(shared, unsharedSquaring(levels, s("y"))));
    const Expr d = S::derivative("x", shared);
    const Expr dUnfolded = S::derivative("x", unfolded);
    EXPECT_TRUE(S::instBEqExpr(d, dUnfolded));
    if (levels <= 2) {
      EXPECT_EQ(render(d, 1024), render(dUnfolded, 1024));
    }
  }
  // One shared node met with two different partners: both pairs are compared.
  const Expr sq = pw(s("x"), 2);
  EXPECT_FALSE(S::instBEqExpr(mul(sq, sq), mul(pw(s("x"), 2), pw(s("x"), 3))));
  EXPECT_FALSE(S::instBEqExpr(mul(pw(s("x"), 2), pw(s("x"), 3)), mul(sq, sq)));
  EXPECT_TRUE(S::instBEqExpr(mul(sq, sq), mul(pw(s("x"), 2), pw(s("x"), 2))));
}

TEST_F(SymbolicTest, FortyLevelsOfSharedSquaringAreDifferentiatedAndCompared) {
  // 41 nodes standing for a tree of 2^41 - 1: unfolding any of it would never finish.
  const Expr e = sharedSquaring(40, s("x"));
  EXPECT_TRUE(S::instBEqExpr(e, sharedSquaring(40, s("x"))));
  EXPECT_FALSE(S::instBEqExpr(e, sharedSquaring(40, s("y"))));
  // Differing in one level in the middle only.
  Expr other = s("x");
  for (std::size_t i = 0; i < 40; ++i) other = i == 20 ? add(other, other) : mul(other, other);
  EXPECT_FALSE(S::instBEqExpr(e, other));

  const Expr d = S::derivative("x", e);
  // add (mul (d e') e') (mul e' (d e')), with e' the input's own operand and d e' one node.
  const Expr* input = &e;
  const Expr* result = &d;
  for (std::size_t level = 0; level < 40; ++level) {
    ASSERT_EQ(result->kind(), Expr::Kind::add) << level;
    EXPECT_TRUE(result->left().right().sharesNodeWith(input->left())) << level;
    EXPECT_TRUE(result->right().left().sharesNodeWith(input->left())) << level;
    EXPECT_TRUE(result->left().left().sharesNodeWith(result->right().right())) << level;
    result = &result->left().left();
    input = &input->left();
  }
  EXPECT_TRUE(S::instBEqExpr(*result, c(1)));
  EXPECT_TRUE(S::instBEqExpr(d, S::derivative("x", sharedSquaring(40, s("x")))));
}

// `levels` levels of `width` nodes over `width` leaves x. Above the leaves, each node takes two
// nodes of the level below picked at random by `seed`: their product, or at every fifth level
// the square of the first. So all nodes of one level stand for the same tree, and DAGs built
// with different seeds are equal without sharing a node. The node at index `changed` (leaves
// first) is built differently: the leaf y, or the power with exponent 3. Every node stays held
// by the result, the root last.
std::vector<Expr> randomDag(std::size_t levels, std::size_t width, std::uint64_t seed,
                            std::size_t changed = SIZE_MAX) {
  std::mt19937_64 random(seed);
  std::vector<Expr> nodes;
  nodes.reserve(levels * width);
  for (std::size_t i = 0; i < width; ++i) nodes.push_back(s(i == changed ? "y" : "x"));
  for (std::size_t level = 1; level < levels; ++level) {
    const std::size_t below = nodes.size() - width;
    for (std::size_t i = 0; i < width; ++i) {
      const Expr& left = nodes[below + random() % width];
      const Expr& right = nodes[below + random() % width];
      const bool changedHere = nodes.size() == changed;
      nodes.push_back(level % 5 == 0 ? pw(left, changedHere ? 3 : 2) : mul(left, right));
    }
  }
  return nodes;
}

// The index in `dag` of the node `depth` steps down the leftmost path from the root.
std::size_t indexOnLeftPath(const std::vector<Expr>& dag, std::size_t depth) {
  const Expr* e = &dag.back();
  for (std::size_t i = 0; i < depth; ++i) {
    e = e->kind() == Expr::Kind::power ? &e->base() : &e->left();
  }
  for (std::size_t i = 0; i < dag.size(); ++i) {
    if (dag[i].sharesNodeWith(*e)) return i;
  }
  return SIZE_MAX;
}

// Structural equality by plain recursion, as a reference on small unfolded sizes.
bool referenceEqual(const Expr& a, const Expr& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Expr::Kind::constant:
      return a.constantValue() == b.constantValue();
    case Expr::Kind::symbol:
      return a.symbolName() == b.symbolName();
    case Expr::Kind::add:
    case Expr::Kind::mul:
      return referenceEqual(a.left(), b.left()) && referenceEqual(a.right(), b.right());
    case Expr::Kind::power:
      return a.exponent() == b.exponent() && referenceEqual(a.base(), b.base());
  }
  return false;
}

TEST_F(SymbolicTest, WideSharedDagsCompareWithinTheHeapOfTheirInputs) {
  constexpr std::size_t kLevels = 100;
  constexpr std::size_t kWidth = 100;
  const std::size_t before = peak_heap::liveBytes.load();
  const std::vector<Expr> a = randomDag(kLevels, kWidth, 1);
  const std::vector<Expr> b = randomDag(kLevels, kWidth, 2);
  const std::size_t inputBytes = peak_heap::liveBytes.load() - before;
  const std::vector<Expr> leafChanged =
      randomDag(kLevels, kWidth, 2, indexOnLeftPath(b, kLevels - 1));
  const std::size_t fiftiethLevel = indexOnLeftPath(b, kLevels - 1 - 50);
  ASSERT_EQ(b[fiftiethLevel].kind(), Expr::Kind::power);
  const std::vector<Expr> exponentChanged = randomDag(kLevels, kWidth, 2, fiftiethLevel);
  struct Case {
    const std::vector<Expr>* other;
    bool equal;
  };
  for (const Case& k : {Case{&b, true}, Case{&leafChanged, false}, Case{&exponentChanged, false}}) {
    for (bool swapped : {false, true}) {
      const Expr& x = swapped ? k.other->back() : a.back();
      const Expr& y = swapped ? a.back() : k.other->back();
      const std::size_t live = peak_heap::restartPeak();
      EXPECT_EQ(S::instBEqExpr(x, y), k.equal);
      EXPECT_LE(peak_heap::peakAbove(live), inputBytes) << "input of " << inputBytes << " bytes";
    }
  }
}

TEST_F(SymbolicTest, SmallSharedDagsGiveTheAnswersOfPlainRecursion) {
  // Every node changed in turn, whether it lies under the root or not, against DAGs of the same
  // seed (sharing the shape) and of another seed.
  constexpr std::size_t kLevels = 11;
  constexpr std::size_t kWidth = 4;
  for (std::uint64_t seed : {3u, 4u}) {
    const std::vector<Expr> a = randomDag(kLevels, kWidth, seed);
    const std::vector<Expr> same = randomDag(kLevels, kWidth, seed);
    const std::vector<Expr> other = randomDag(kLevels, kWidth, seed + 2);
    EXPECT_TRUE(S::instBEqExpr(a.back(), same.back()));
    EXPECT_TRUE(S::instBEqExpr(a.back(), other.back()));
    for (std::size_t changed = 0; changed < a.size(); ++changed) {
      const std::vector<Expr> b = randomDag(kLevels, kWidth, seed, changed);
      for (const std::vector<Expr>* x : {&a, &other}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " changed " << changed);
        const bool expected = referenceEqual(x->back(), b.back());
        EXPECT_EQ(S::instBEqExpr(x->back(), b.back()), expected);
        EXPECT_EQ(S::instBEqExpr(b.back(), x->back()), expected);
      }
    }
  }
}

TEST_F(SymbolicTest, ANodeTakenEqualToOnePartnerIsStillComparedWithAnother) {
  // p is shared and meets q (equal to it) and r (differing only at the bottom), in either
  // order and on either side: taking p equal to q must not make either of them equal to r,
  // nor must p and r, each taken equal to another partner (q, and w equal to r), be skipped.
  const Expr p = sharedSquaring(6, s("x"));
  const Expr q = sharedSquaring(6, s("x"));
  const Expr r = sharedSquaring(6, s("y"));
  const Expr v = sharedSquaring(6, s("x"));
  const Expr w = sharedSquaring(6, s("y"));
  for (const auto& [x, y, equal] : std::vector<std::tuple<Expr, Expr, bool>>{
           {mul(p, p), mul(q, r), false},
           {mul(p, p), mul(r, q), false},
           {mul(p, q), mul(q, r), false},
           {add(mul(p, q), mul(q, p)), add(mul(q, p), mul(r, q)), false},
           {add(mul(p, q), mul(q, p)), add(mul(q, p), mul(v, q)), true},
           {mul(mul(p, w), p), mul(mul(q, r), r), false},
           {mul(mul(p, w), q), mul(mul(q, r), v), true},
       }) {
    EXPECT_EQ(S::instBEqExpr(x, y), equal) << render(x) << "\nvs\n" << render(y);
    EXPECT_EQ(S::instBEqExpr(y, x), equal) << render(y) << "\nvs\n" << render(x);
  }
}

// Leaves built apart from one text: the original, two equal copies (separate nodes holding
// separate texts or numbers), one differing only in its last character and one a character
// longer. Each is a single node, shared by every tree built over it; `fresh` builds another
// equal copy on every call.
struct LeafFamily {
  std::string what;
  Expr original, copy, otherCopy, lastDiffers, longer;
  std::function<Expr()> fresh;
};

LeafFamily leafFamily(std::string what, const std::string& text,
                      const std::function<Expr(const std::string&)>& make) {
  std::string last = text;
  last.back() = last.back() == '9' ? '8' : static_cast<char>(last.back() + 1);
  return {
      std::move(what),           make(text), make(text), make(text), make(last), make(text + "7"),
      [=] { return make(text); }};
}

// Sizes either side of those from which a leaf takes long enough to compare to be remembered
// per call (1024-byte names, numbers of 32 GMP limbs), and of the names whose derivative by a
// name of their length is remembered for every node (16384 bytes).
std::vector<LeafFamily> leafFamilies() {
  const auto symbol = [](const std::string& name) { return Expr::symbol(name); };
  const auto constant = [](const std::string& digits) {
    return Expr::constant(Int::fromDecimal(digits));
  };
  // `count` nonzero digits after `text`.
  const auto digits = [](std::string text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('1' + i % 9);
    return text;
  };
  return {leafFamily("3-byte name", "abc", symbol),
          leafFamily("1023-byte name", std::string(1023, 'n'), symbol),
          leafFamily("1024-byte name", std::string(1024, 'n'), symbol),
          leafFamily("16383-byte name", std::string(16'383, 'n'), symbol),
          leafFamily("16384-byte name", std::string(16'384, 'n'), symbol),
          leafFamily("100000-byte name", std::string(100'000, 'n'), symbol),
          leafFamily("20 digits", digits("", 20), constant),
          // 31 GMP limbs, and 31 with the digit added; 32, and 32 with the digit added.
          leafFamily("597 digits", digits("", 597), constant),
          leafFamily("-599 digits", digits("-", 599), constant),
          leafFamily("599 digits", digits("", 599), constant),
          leafFamily("-5000 digits", digits("-", 5000), constant),
          leafFamily("50000 digits", digits("", 50'000), constant)};
}

// add (... (add l0 l1) ...) ln over the given leaves, innermost first.
Expr sumOf(const std::vector<Expr>& leaves) {
  Expr e = leaves.front();
  for (std::size_t i = 1; i < leaves.size(); ++i) e = add(e, leaves[i]);
  return e;
}

constexpr std::size_t kOccurrences = 300;

// kOccurrences leaves, `first` innermost, `last` outermost and `rest` in turn in between.
std::vector<Expr> occurrences(const Expr& first, std::vector<Expr> rest, const Expr& last) {
  std::vector<Expr> leaves{first};
  for (std::size_t i = 1; i + 1 < kOccurrences; ++i) leaves.push_back(rest[i % rest.size()]);
  leaves.push_back(last);
  return leaves;
}

// kOccurrences new copies of the family's leaf, with `differing` in place of the one at `at`.
std::vector<Expr> freshCopies(const LeafFamily& f, std::size_t at = kOccurrences,
                              const Expr& differing = Expr::constant(0)) {
  std::vector<Expr> leaves;
  for (std::size_t i = 0; i < kOccurrences; ++i) leaves.push_back(i == at ? differing : f.fresh());
  return leaves;
}

// add l x for each of the leaves.
std::vector<Expr> plusX(const std::vector<Expr>& leaves) {
  std::vector<Expr> sums;
  for (const Expr& leaf : leaves) sums.push_back(add(leaf, s("x")));
  return sums;
}

TEST_F(SymbolicTest, SumsOverSharedLeavesCompareAsTheirLeaves) {
  for (const LeafFamily& f : leafFamilies()) {
    SCOPED_TRACE(f.what);
    const Expr& o = f.original;
    const Expr overOriginal = sumOf(occurrences(o, {o}, o));
    // A copy of its own at every level: each is met once. The sums hold the only references.
    const Expr overCopies = sumOf(freshCopies(f));
    // One node over a copy of its own at every level, so that the copy is met at every level
    // although only its parent is shared; against nodes of their own over the shared copy.
    const Expr overOne = add(f.fresh(), s("x"));
    const Expr overSharedParent = sumOf(occurrences(overOne, {overOne}, overOne));
    const std::size_t middle = kOccurrences / 2;
    const std::vector<std::tuple<const char*, Expr, Expr, bool>> cases = {
        {"same leaf", overOriginal, sumOf(occurrences(o, {o}, o)), true},
        {"copy", overOriginal, sumOf(occurrences(f.copy, {f.copy}, f.copy)), true},
        {"two copies in turn", overOriginal,
         sumOf(occurrences(f.copy, {f.copy, f.otherCopy}, f.otherCopy)), true},
        {"last character", overOriginal,
         sumOf(occurrences(f.lastDiffers, {f.lastDiffers}, f.lastDiffers)), false},
        {"longer", overOriginal, sumOf(occurrences(f.longer, {f.longer}, f.longer)), false},
        {"innermost differs", overOriginal, sumOf(occurrences(f.lastDiffers, {f.copy}, f.copy)),
         false},
        {"outermost differs", overOriginal, sumOf(occurrences(f.copy, {f.copy}, f.lastDiffers)),
         false},
        // The original, taken equal to the copy, still meets the leaf that differs.
        {"in turn with one that differs", sumOf(occurrences(o, {o, o}, o)),
         sumOf(occurrences(f.copy, {f.copy, f.lastDiffers}, f.copy)), false},
        {"both sides in turn", sumOf(occurrences(o, {o, f.lastDiffers}, o)),
         sumOf(occurrences(f.copy, {f.copy, f.lastDiffers}, f.otherCopy)), true},
        {"a copy at every level", overOriginal, overCopies, true},
        {"a copy at every level but one that differs", overOriginal,
         sumOf(freshCopies(f, middle, f.lastDiffers)), false},
        {"under a shared parent", overSharedParent,
         sumOf(plusX(occurrences(f.copy, {f.copy}, f.copy))), true},
        {"under a shared parent, one differs", overSharedParent,
         sumOf(plusX(occurrences(f.copy, {f.copy, f.copy, f.lastDiffers}, f.copy))), false},
    };
    for (const auto& [what, a, b, equal] : cases) {
      EXPECT_EQ(S::instBEqExpr(a, b), equal) << what;
      EXPECT_EQ(S::instBEqExpr(b, a), equal) << what;
    }
    // A leaf met with itself is equal without looking inside and without being remembered:
    // below the roots, which the table shares, no node of the sums is shared but the leaf, and
    // the walk takes no more than its own stack.
    const Expr& overSameLeaf = std::get<2>(cases.front());
    std::size_t live = peak_heap::restartPeak();
    EXPECT_TRUE(S::instBEqExpr(overOriginal.left(), overSameLeaf.left()));
    EXPECT_LT(peak_heap::peakAbove(live), 256U);
    // Nor is a shared leaf met against copies that are met once each, however long.
    live = peak_heap::restartPeak();
    EXPECT_TRUE(S::instBEqExpr(overOriginal.left(), overCopies.left()));
    EXPECT_LT(peak_heap::peakAbove(live), 256U);
  }
}

TEST_F(SymbolicTest, DerivativeByALongNameTellsLeavesThatDifferOnlyAtTheEnd) {
  for (const LeafFamily& f : leafFamilies()) {
    if (f.original.kind() != Expr::Kind::symbol) continue;
    SCOPED_TRACE(f.what);
    const std::vector<Expr> leaves = occurrences(
        f.lastDiffers, {f.copy, f.lastDiffers, f.longer, c(5), f.otherCopy}, f.original);
    const Expr e = sumOf(leaves);
    for (const std::string& variable : {f.original.symbolName(), f.lastDiffers.symbolName(),
                                        f.longer.symbolName(), std::string("x")}) {
      std::vector<Expr> derivatives;
      for (const Expr& leaf : leaves) {
        const bool isVariable = leaf.kind() == Expr::Kind::symbol && leaf.symbolName() == variable;
        derivatives.push_back(c(isVariable ? 1 : 0));
      }
      const std::string copy = variable;  // not the leaf's own text
      EXPECT_TRUE(S::instBEqExpr(S::derivative(copy, e), sumOf(derivatives)))
          << "variable of " << variable.size() << " bytes";
    }
  }
}

// Three thousand shared symbols with names of 1024 bytes, every other one the variable and the
// rest differing from it in the last byte, each met twice in a shuffled order: more symbols than
// are remembered at once, so that they take each other's places.
TEST_F(SymbolicTest, DerivativeByALongNameTellsManySymbolsApart) {
  const std::string variable(1024, 'n');
  std::string other = variable;
  other.back() = 'm';
  std::vector<Expr> symbols;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < 3000; ++i) {
    symbols.push_back(Expr::symbol(i % 2 == 0 ? variable : other));
    order.insert(order.end(), {i, i});
  }
  std::shuffle(order.begin(), order.end(), std::mt19937_64(7));
  std::vector<Expr> leaves;
  std::vector<Expr> derivatives;
  for (const std::size_t i : order) {
    leaves.push_back(symbols[i]);
    derivatives.push_back(c(i % 2 == 0 ? 1 : 0));
  }
  EXPECT_TRUE(
      S::instBEqExpr(S::derivative(std::string(variable), sumOf(leaves)), sumOf(derivatives)));
}

// The straightforward recursive printer, as a reference at depths recursion handles.
core::Doc referencePrint(const Expr& e, const Nat& precedence) {
  const Nat& arg = core::argumentPrecedence();
  switch (e.kind()) {
    case Expr::Kind::constant:
      return core::reprConstructor(kConstant, {core::reprInt(e.constantValue(), arg)}, precedence);
    case Expr::Kind::symbol:
      return core::reprConstructor(kSymbol, {core::reprText(e.symbolName())}, precedence);
    case Expr::Kind::add:
      return core::reprConstructor(
          kAdd, {referencePrint(e.left(), arg), referencePrint(e.right(), arg)}, precedence);
    case Expr::Kind::mul:
      return core::reprConstructor(
          kMul, {referencePrint(e.left(), arg), referencePrint(e.right(), arg)}, precedence);
    case Expr::Kind::power:
      return core::reprConstructor(
          kPower, {referencePrint(e.base(), arg), core::reprNat(e.exponent())}, precedence);
  }
  return core::Doc::empty();
}

TEST_F(SymbolicTest, DeepTreesPrintLikeTheRecursiveDefinition) {
  const std::vector<Expr> trees = {
      addChain(400), powerChain(400), S::derivative("x", powerChain(150)),
      S::derivative("x", mul(mul(addChain(30), pw(s("x"), 3)), c(-7)))};
  for (const Expr& e : trees) {
    for (const Nat& precedence : {Nat(0), Nat(1024)}) {
      EXPECT_EQ(render(e, precedence), core::render(referencePrint(e, precedence)));
    }
  }
  // Past the line width every group breaks: 400 header lines, the symbol over two lines
  // at the deepest indentation, then each exponent on a line of its own.
  std::vector<std::string> expected;
  for (std::size_t level = 0; level < 400; ++level) {
    expected.push_back(std::string(2 * level, ' ') + (level > 0 ? "(" : "") + kPower);
  }
  expected.push_back(std::string(800, ' ') + "(" + kSymbol);
  expected.push_back(std::string(802, ' ') + "\"x\")");
  for (std::size_t level = 400; level-- > 0;) {
    expected.push_back(std::string(2 * level + 2, ' ') + (level > 0 ? "2)" : "2"));
  }
  EXPECT_EQ(lines(render(powerChain(400))), expected);
}

}  // namespace
