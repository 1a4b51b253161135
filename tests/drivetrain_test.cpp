// The drivetrain's verdict vocabulary: standings, gates, the verdict rule and the printed
// layouts of gates and trains.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/TestText.hpp"

namespace core = QZBrastovin::core;

namespace {

using test_text::lines;

using QZBrastovin::Gate;
using QZBrastovin::Standing;
using QZBrastovin::Train;

// The eight criteria in declared order.
constexpr std::array<bool Gate::*, 8> kCriteria = {
    &Gate::formulation, &Gate::inputs, &Gate::foundations, &Gate::bridges,
    &Gate::residual,    &Gate::kernel, &Gate::parity,      &Gate::receipt};

// Bit i of `bits` sets criterion i (0 = formulation ... 7 = receipt).
Gate gateOf(unsigned bits) {
  Gate gate{};
  for (std::size_t i = 0; i < kCriteria.size(); ++i) gate.*kCriteria[i] = (bits >> i) & 1u;
  return gate;
}

constexpr unsigned allBits = 0xffu;  // every criterion holds

const core::Nat kBeyondWord = core::Nat::fromDecimal("18446744073709551616");  // 2^64

class DrivetrainTest : public ::testing::Test {
 protected:
  // Each test first builds the drivetrain module, and a failed build stops the test before any
  // check runs.
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_Drivetrain(true).ok()); }
};

// The counts fit one rule: a gate is RED unless formulation and inputs (bits 0 and 1) both hold,
// which gives 256 - 64 = 192. It is COMPLETE only when all eight hold, and PARTIAL otherwise,
// which gives 64 - 1 = 63.
TEST_F(DrivetrainTest, VerdictOverAllGates) {
  std::map<std::uint8_t, int> counts;
  for (unsigned bits = 0; bits <= allBits; ++bits)
    ++counts[QZBrastovin::standing(gateOf(bits)).code()];
  EXPECT_EQ(counts[Standing::RED.code()], 192);
  EXPECT_EQ(counts[Standing::PARTIAL.code()], 63);
  EXPECT_EQ(counts[Standing::COMPLETE.code()], 1);

  struct Case {
    const char* name;
    unsigned bits;
    Standing expected;
  };
  // Each case clears single bits from allBits. For example, allBits & ~(1u << 7) is 0x7f, which
  // keeps every criterion except receipt.
  const Case cases[] = {
      {"all criteria", allBits, Standing::COMPLETE},
      {"all but receipt", allBits & ~(1u << 7), Standing::PARTIAL},
      {"all but foundations", allBits & ~(1u << 2), Standing::PARTIAL},
      {"only formulation and inputs", 0b11u, Standing::PARTIAL},
      {"all but inputs", allBits & ~(1u << 1), Standing::RED},
      {"all but formulation", allBits & ~1u, Standing::RED},
      {"none", 0u, Standing::RED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QZBrastovin::standing(gateOf(c.bits)), c.expected) << c.name;
  }
  // The gate the library builds must be the one with all eight criteria set.
  EXPECT_EQ(QZBrastovin::standing(QZBrastovin::buildGate()), Standing::COMPLETE);
}

TEST_F(DrivetrainTest, StandingCodesAndConversions) {
  // These codes are the map keys tallied in VerdictOverAllGates, so they must stay 0, 1 and 2.
  EXPECT_EQ(Standing::COMPLETE.code(), 0);
  EXPECT_EQ(Standing::PARTIAL.code(), 1);
  EXPECT_EQ(Standing::RED.code(), 2);

  struct Case {
    core::Nat n;
    Standing expected;
  };
  // 0 and 1 map to their own standings, and every value from 2 up maps to RED, including values
  // wider than 64 bits.
  const Case cases[] = {
      {0, Standing::COMPLETE},
      {1, Standing::PARTIAL},
      {2, Standing::RED},
      {3, Standing::RED},
      {UINT64_MAX, Standing::RED},
      {kBeyondWord, Standing::RED},
      {kBeyondWord + core::Nat(1), Standing::RED},
  };
  // The value is printed in decimal so that a failure on a wide Nat stays readable.
  for (const Case& c : cases) EXPECT_EQ(Standing::ofNat(c.n), c.expected) << c.n.toDecimal();

  // The constructor index of each standing equals its code, and ofNat turns that index back into
  // the same standing.
  for (Standing s : {Standing::COMPLETE, Standing::PARTIAL, Standing::RED}) {
    EXPECT_EQ(Standing::ctorIdx(s), core::Nat(s.code()));
    EXPECT_EQ(Standing::toCtorIdx(s), core::Nat(s.code()));
    EXPECT_EQ(Standing::ofNat(Standing::ctorIdx(s)), s);
  }
}

TEST_F(DrivetrainTest, StandingEqualityIsCodeEquality) {
  // All nine ordered pairs are checked, and the three equality forms must agree with comparing
  // codes.
  const Standing all[] = {Standing::COMPLETE, Standing::PARTIAL, Standing::RED};
  for (Standing a : all) {
    for (Standing b : all) {
      const bool same = a.code() == b.code();
      EXPECT_EQ(QZBrastovin::instBEqStanding(a, b), same);
      EXPECT_EQ(QZBrastovin::instDecidableEqStanding(a, b), same);
      EXPECT_EQ(a == b, same);
    }
  }
}

TEST_F(DrivetrainTest, StandingPrintsBareBelowArgumentPrecedence) {
  struct Case {
    Standing standing;
    core::Nat precedence;
    const char* expected;
  };
  // Precedence 1023 prints bare and 1024 gets parentheses, so the threshold lies between them.
  // Precedences past the machine word are also parenthesized.
  const Case cases[] = {
      {Standing::COMPLETE, 0, "QZBrastovin.Standing.COMPLETE"},
      {Standing::PARTIAL, 0, "QZBrastovin.Standing.PARTIAL"},
      {Standing::RED, 1023, "QZBrastovin.Standing.RED"},
      {Standing::PARTIAL, 1024, "(QZBrastovin.Standing.PARTIAL)"},
      {Standing::COMPLETE, 5000, "(QZBrastovin.Standing.COMPLETE)"},
      {Standing::RED, kBeyondWord, "(QZBrastovin.Standing.RED)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::render(QZBrastovin::instReprStanding(c.standing, c.precedence)), c.expected);
    // No breakable space: one line even at the narrowest width.
    EXPECT_EQ(core::render(QZBrastovin::instReprStanding(c.standing, c.precedence), 1), c.expected);
  }
}

TEST_F(DrivetrainTest, GateEqualityComparesEveryCriterion) {
  // Gate has a single constructor, so its index is 0.
  const Gate& all = QZBrastovin::buildGate();
  EXPECT_EQ(Gate::ctorIdx(all), core::Nat(0));
  for (unsigned bits = 0; bits <= allBits; ++bits) {
    const Gate gate = gateOf(bits);
    EXPECT_TRUE(QZBrastovin::instBEqGate(gate, gate));
    // Both argument orders are checked. Of all 256 gates, only the all-true one equals the built
    // gate.
    EXPECT_EQ(QZBrastovin::instBEqGate(gate, all), bits == allBits) << bits;
    EXPECT_EQ(QZBrastovin::instBEqGate(all, gate), bits == allBits) << bits;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
      // Flipping any one bit must make the gates unequal, so no criterion is skipped in the
      // comparison. For example, gateOf(0) against gateOf(1) differs only in formulation.
      EXPECT_FALSE(QZBrastovin::instBEqGate(gate, gateOf(bits ^ (1u << i)))) << bits << " " << i;
    }
  }
}

TEST_F(DrivetrainTest, BuildGateLayoutAtTheBreakingWidths) {
  const std::vector<std::string> eightLines = {
      "{ formulation := true,", "  inputs := true,",   "  foundations := true,",
      "  bridges := true,",     "  residual := true,", "  kernel := true,",
      "  parity := true,",      "  receipt := true }",
  };
  const core::Doc doc = QZBrastovin::instReprGate(QZBrastovin::buildGate(), 0);
  // At the default width the record breaks into one field per line with a two-space continuation
  // indent.
  EXPECT_EQ(lines(core::render(doc)), eightLines);
  // The flat form is 144 columns long, so width 143 still breaks and width 144 is the narrowest
  // width that fits on one line.
  EXPECT_EQ(lines(core::render(doc, 143)), eightLines);
  EXPECT_EQ(core::render(doc, 144),
            "{ formulation := true, inputs := true, foundations := true, bridges := true, "
            "residual := true, kernel := true, parity := true, receipt := true }");
  // Precedence 1024 adds no parentheses to a record, unlike a standing.
  EXPECT_EQ(core::render(QZBrastovin::instReprGate(QZBrastovin::buildGate(), 1024)),
            core::render(doc));
}

TEST_F(DrivetrainTest, EveryGateIsEightLinesAtTheDefaultWidth) {
  // Whatever the criteria, the default width always breaks a gate into eight lines.
  for (unsigned bits = 0; bits <= allBits; ++bits) {
    const core::Doc doc = QZBrastovin::instReprGate(gateOf(bits), 0);
    EXPECT_EQ(lines(core::render(doc)).size(), 8u) << bits;
    // Flat, each criterion that does not hold adds one column ("false" against "true").
    const std::size_t falses = 8 - static_cast<std::size_t>(std::popcount(bits));
    // Width 1000 is far past any flat length. For example, bits 0 gives eight "false" values and
    // 144 + 8 = 152 columns.
    EXPECT_EQ(core::render(doc, 1000).size(), 144 + falses) << bits;
  }
}

TEST_F(DrivetrainTest, TrainPrintsOneFieldALineWithItsGateAligned) {
  // The seven text fields come first, then the gate.
  const Train train{"a", "b", "c", "d", "e", "f", "g", QZBrastovin::buildGate()};
  EXPECT_EQ(Train::ctorIdx(train), core::Nat(0));
  // Twelve columns is the width of "  gate := { ", so the nested gate's later fields line up under
  // its first field.
  const std::string gateIndent(12, ' ');
  const std::vector<std::string> expected = {
      "{ id := \"a\",",
      "  title := \"b\",",
      "  directArm := \"c\",",
      "  reciprocalArm := \"d\",",
      "  seat := \"e\",",
      "  rank := \"f\",",
      "  phase := \"g\",",
      "  gate := { formulation := true,",
      gateIndent + "inputs := true,",
      gateIndent + "foundations := true,",
      gateIndent + "bridges := true,",
      gateIndent + "residual := true,",
      gateIndent + "kernel := true,",
      gateIndent + "parity := true,",
      gateIndent + "receipt := true } }",
  };
  EXPECT_EQ(lines(core::render(QZBrastovin::instReprTrain(train, 0))), expected);
  // As with a gate, the precedence leaves the train's layout unchanged.
  EXPECT_EQ(core::render(QZBrastovin::instReprTrain(train, 1024)),
            core::render(QZBrastovin::instReprTrain(train, 0)));
}

TEST_F(DrivetrainTest, TrainWithEmptyTextsStillPrintsOneFieldALine) {
  const Train train{"", "", "", "", "", "", "", gateOf(0)};
  const std::vector<std::string> printed =
      lines(core::render(QZBrastovin::instReprTrain(train, 0)));
  // There are 7 text lines plus 8 gate lines, the same count as with non-empty texts.
  ASSERT_EQ(printed.size(), 15u);
  EXPECT_EQ(printed[0], "{ id := \"\",");
  EXPECT_EQ(printed[6], "  phase := \"\",");
  EXPECT_EQ(printed[7], "  gate := { formulation := false,");
  EXPECT_EQ(printed[14], std::string(12, ' ') + "receipt := false } }");
}

// This test uses no fixture, so it calls the initializer twice itself. The second call must
// succeed without rebuilding: the gate keeps its address, and the log lists each module once, with
// core before the drivetrain.
TEST(DrivetrainConstruction, BuildsOnceAfterTheCore) {
  ASSERT_TRUE(initialize_QZBrastovin_Drivetrain(true).ok());
  const Gate* first = &QZBrastovin::buildGate();
  ASSERT_TRUE(initialize_QZBrastovin_Drivetrain(true).ok());
  EXPECT_EQ(&QZBrastovin::buildGate(), first);
  const std::vector<std::string> expected = {"core", "QZBrastovin.Drivetrain"};
  EXPECT_EQ(core::constructionLog(), expected);
}

}  // namespace
