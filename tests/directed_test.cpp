// Directed-limit vocabulary: directions and their conversions, phases, seats, their
// printers and equalities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/TestText.hpp"

namespace core = QZBrastovin::core;

namespace {

using test_text::lines;

using core::Nat;
namespace D = QZBrastovin::Foundation::Directed;
using D::Direction;
using D::Phase;
using D::Seat;

// Initialises the Directed module before each test.
class DirectedTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_Foundation_Directed(true).ok()); }
};

// 2^64, beyond any 64-bit unsigned value. It shows that ofNat and the printers accept any Nat.
const Nat kTwoTo64 = Nat::fromDecimal("18446744073709551616");
// Listed in code order 0, 1, 2, so an index here can be compared as i == j in the equality test.
const std::vector<Direction> kDirections = {Direction::fromLeft, Direction::fromRight,
                                            Direction::bilateral};

// ofNat maps 0 and 1 to the two sides and every other value, including 256 and 2^64 + 1, to
// bilateral. The static_asserts show the codes are compile-time constants and that a Direction
// takes one byte.
TEST_F(DirectedTest, DirectionCodesAndConversions) {
  static_assert(Direction::fromLeft.code() == 0 && Direction::fromRight.code() == 1 &&
                Direction::bilateral.code() == 2);
  static_assert(sizeof(Direction) == 1);
  struct Case {
    Nat n;
    Direction expected;
  };
  const std::vector<Case> cases = {
      {0, Direction::fromLeft},         {1, Direction::fromRight},
      {2, Direction::bilateral},        {3, Direction::bilateral},
      {255, Direction::bilateral},      {256, Direction::bilateral},
      {kTwoTo64, Direction::bilateral}, {kTwoTo64 + Nat(1), Direction::bilateral},
  };
  for (const Case& k : cases) EXPECT_EQ(Direction::ofNat(k.n), k.expected) << k.n.toDecimal();
  for (Direction d : kDirections) {
    EXPECT_EQ(Direction::ofNat(Direction::ctorIdx(d)), d);
    EXPECT_EQ(Direction::ctorIdx(d), Nat(d.code()));
    EXPECT_EQ(Direction::toCtorIdx(d), Nat(d.code()));
  }
}

// flip swaps the two sides and leaves bilateral unchanged, so applying it twice always gives back
// the starting direction.
TEST_F(DirectedTest, FlipExchangesTheSides) {
  EXPECT_EQ(D::flip(Direction::fromLeft), Direction::fromRight);
  EXPECT_EQ(D::flip(Direction::fromRight), Direction::fromLeft);
  EXPECT_EQ(D::flip(Direction::bilateral), Direction::bilateral);
  for (Direction d : kDirections) EXPECT_EQ(D::flip(D::flip(d)), d);
}

// Checks both equality operations against identity on all nine pairs.
TEST_F(DirectedTest, BothDirectionEqualitiesAgreeOnAllNinePairs) {
  for (std::size_t i = 0; i < kDirections.size(); ++i) {
    for (std::size_t j = 0; j < kDirections.size(); ++j) {
      EXPECT_EQ(D::instBEqDirection(kDirections[i], kDirections[j]), i == j) << i << "," << j;
      EXPECT_EQ(D::instDecidableEqDirection(kDirections[i], kDirections[j]), i == j)
          << i << "," << j;
    }
  }
}

// Constructors print fully qualified. Direction and Phase gain parentheses from precedence 1024
// (1023 gives none), while a Seat never does. Symbolic names escape the quote, the backslash and
// the newline. For example, the 38-column Phase prefix plus "zero" gives 42 columns.
TEST_F(DirectedTest, PrintedTexts) {
  const std::string dir = "QZBrastovin.Foundation.Directed.Direction.";
  const std::string phase = "QZBrastovin.Foundation.Directed.Phase.";
  struct Case {
    core::Doc doc;
    std::string text;
    std::size_t columns;
  };
  const std::vector<Case> cases = {
      {D::instReprDirection(Direction::fromLeft, 0), dir + "fromLeft", 50},
      {D::instReprDirection(Direction::fromRight, 0), dir + "fromRight", 51},
      {D::instReprDirection(Direction::bilateral, 0), dir + "bilateral", 51},
      {D::instReprDirection(Direction::bilateral, 1024), "(" + dir + "bilateral)", 53},
      {D::instReprDirection(Direction::fromLeft, 1023), dir + "fromLeft", 50},
      {D::instReprDirection(Direction::fromLeft, 5000), "(" + dir + "fromLeft)", 52},
      {D::instReprDirection(Direction::fromLeft, kTwoTo64), "(" + dir + "fromLeft)", 52},
      {D::instReprPhase(Phase::zero(), 0), phase + "zero", 42},
      {D::instReprPhase(Phase::pi(), 0), phase + "pi", 40},
      {D::instReprPhase(Phase::zero(), 1023), phase + "zero", 42},
      {D::instReprPhase(Phase::zero(), 1024), "(" + phase + "zero)", 44},
      {D::instReprPhase(Phase::pi(), kTwoTo64), "(" + phase + "pi)", 42},
      {D::instReprPhase(Phase::symbolic("x"), 0), phase + "symbolic \"x\"", 50},
      {D::instReprPhase(Phase::symbolic("x"), 1024), "(" + phase + "symbolic \"x\")", 52},
      {D::instReprPhase(Phase::symbolic(""), 0), phase + "symbolic \"\"", 49},
      {D::instReprPhase(Phase::symbolic("q\"\\\n"), 0), phase + "symbolic \"q\\\"\\\\\\n\"", 56},
      {D::instReprSeat(Seat{"s", Phase::pi()}, 0), "{ name := \"s\", phase := " + phase + "pi }",
       66},
      {D::instReprSeat(Seat{"s", Phase::pi()}, 1024), "{ name := \"s\", phase := " + phase + "pi }",
       66},
      {D::instReprSeat(Seat{"s", Phase::symbolic("x")}, 0),
       "{ name := \"s\", phase := " + phase + "symbolic \"x\" }", 76},
      {D::instReprSeat(Seat{"s", Phase::symbolic("x")}, kTwoTo64),
       "{ name := \"s\", phase := " + phase + "symbolic \"x\" }", 76},
      {D::instReprSeat(Seat{"", Phase::zero()}, 0), "{ name := \"\", phase := " + phase + "zero }",
       67},
      {D::instReprSeat(Seat{"a\"b\\\n", Phase::zero()}, 0),
       "{ name := \"a\\\"b\\\\\\n\", phase := " + phase + "zero }", 75},
  };
  for (const Case& k : cases) {
    const std::string text = core::render(k.doc);
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(text.size(), k.columns) << text;
  }
}

// A 100-letter symbolic phase breaks the seat after "symbolic". The quoted argument and the
// closing brace go on a third line indented 13 columns.
TEST_F(DirectedTest, SeatWithALongSymbolicPhaseTakesThreeLines) {
  const std::string letters(100, 'a');
  const std::vector<std::string> printed =
      lines(core::render(D::instReprSeat(Seat{"s", Phase::symbolic(letters)}, 0)));
  const std::vector<std::string> expected = {
      "{ name := \"s\",",
      "  phase := QZBrastovin.Foundation.Directed.Phase.symbolic",
      std::string(13, ' ') + "\"" + letters + "\" }",
  };
  EXPECT_EQ(printed, expected);
}

// Phases with different constructors are never equal, even symbolic "0" against zero. Symbolic
// names compare exactly, so case and a trailing blank count. Each case is checked in both orders.
TEST_F(DirectedTest, PhaseEquality) {
  struct Case {
    Phase a;
    Phase b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {Phase::zero(), Phase::zero(), true},
      {Phase::pi(), Phase::pi(), true},
      {Phase::zero(), Phase::pi(), false},
      {Phase::zero(), Phase::symbolic("0"), false},
      {Phase::pi(), Phase::symbolic("pi"), false},
      {Phase::symbolic(""), Phase::symbolic(""), true},
      {Phase::symbolic("x"), Phase::symbolic("x"), true},
      {Phase::symbolic("x"), Phase::symbolic("X"), false},
      {Phase::symbolic("x"), Phase::symbolic("x "), false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(D::instBEqPhase(k.a, k.b), k.equal)
        << core::render(D::instReprPhase(k.a, 0)) << " vs "
        << core::render(D::instReprPhase(k.b, 0));
    EXPECT_EQ(D::instBEqPhase(k.b, k.a), k.equal);
  }
  EXPECT_EQ(Phase::ctorIdx(Phase::zero()), Nat(0));
  EXPECT_EQ(Phase::ctorIdx(Phase::pi()), Nat(1));
  EXPECT_EQ(Phase::ctorIdx(Phase::symbolic("x")), Nat(2));
  EXPECT_EQ(Phase::symbolic("q").symbolName(), "q");
}

// A seat is equal only when both its name and its phase are equal. The "s"/"S" case differs in
// both.
TEST_F(DirectedTest, SeatEqualityComparesNamesThenPhases) {
  struct Case {
    Seat a;
    Seat b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {{"s", Phase::pi()}, {"s", Phase::pi()}, true},
      {{"s", Phase::zero()}, {"s", Phase::pi()}, false},
      {{"s", Phase::symbolic("x")}, {"s", Phase::symbolic("x")}, true},
      {{"s", Phase::symbolic("x")}, {"s", Phase::symbolic("y")}, false},
      {{"s", Phase::pi()}, {"t", Phase::pi()}, false},
      {{"s", Phase::zero()}, {"S", Phase::pi()}, false},
      {{"", Phase::zero()}, {"", Phase::zero()}, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(D::instBEqSeat(k.a, k.b), k.equal) << k.a.name << " vs " << k.b.name;
    EXPECT_EQ(D::instBEqSeat(k.b, k.a), k.equal) << k.b.name << " vs " << k.a.name;
  }
}

// Seat, ExactRank and Approach are single-constructor records, so each has constructor index 0.
TEST_F(DirectedTest, RecordsHaveConstructorCodeZero) {
  EXPECT_EQ(Seat::ctorIdx(Seat{"s", Phase::pi()}), Nat(0));
  EXPECT_EQ(D::ExactRank::ctorIdx(D::ExactRank{Nat(3)}), Nat(0));
  EXPECT_EQ(D::Approach::ctorIdx(D::Approach{Direction::fromRight}), Nat(0));
}

// A second initialisation after SetUp adds no entry to the log. The log holds exactly core and
// this module, so Directed depends on core alone here.
TEST_F(DirectedTest, InitialiserBuildsNoValueAndRunsOnce) {
  ASSERT_TRUE(initialize_QZBrastovin_Foundation_Directed(true).ok());
  EXPECT_EQ(core::constructionLog(),
            (std::vector<std::string>{"core", "QZBrastovin.Foundation.Directed"}));
}

}  // namespace
