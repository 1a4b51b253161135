// High-precision admission: the admission predicate, printing and equality of Required, and
// the module's initialisation after the core and Precision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QZBrastovin/Foundation/HighPrecision.hpp>
#include <QZBrastovin/Precision.hpp>
#include <QZBrastovin/core/Doc.hpp>
#include "core/testing/TestSeam.hpp"
#include "tests/FreshProcess.hpp"

namespace core = QZBrastovin::core;

namespace {

namespace H = QZBrastovin::Foundation::HighPrecision;
namespace P = QZBrastovin::Precision;
using core::Nat;

// Only the working and stable counts vary; guard limbs 7, the negative residual with limbs [1, 0]
// and two fractional limbs, and parity true stay fixed, so cases differ in those two fields alone.
H::Required requiring(const Nat& working, const Nat& stable) {
  return H::Required{P::PrecisionReceipt{working, 7, stable, P::Fixed{true, {1, 0}, 2}, true}};
}

TEST(HighPrecision, AdmitsAtLeastOneWorkingLimbAndNoMoreStableThanWorking) {
  const Nat big = Nat(1) << 70;
  const Nat pastWord = (Nat(1) << 64) + Nat(5);
  struct Case {
    Nat working;
    Nat stable;
    bool admitted;
  };
  // Admitted exactly when there is at least one working limb and stable ≤ working. Zero working is
  // refused even with zero stable, and the rows at 2^70 and 2^64 + 5 test the rule on values past
  // the word.
  const Case cases[] = {
      {0, 0, false},
      {0, 1, false},
      {0, big, false},
      {1, 0, true},
      {5, 5, true},
      {5, 6, false},
      {big, big, true},
      {big, big + Nat(1), false},
      {big + Nat(1), big, true},
      {pastWord, pastWord + Nat(1), false},
      {pastWord, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working.toDecimal() + " working, " + c.stable.toDecimal() + " stable");
    const H::Required required = requiring(c.working, c.stable);
    EXPECT_EQ(H::admitted(required), c.admitted);
    // certificate must give the same answer as admitted in every row.
    EXPECT_EQ(H::certificate(required), c.admitted);
  }
}

// Guard limbs, residual and parity all change while working and stable stay at 4; an unchanged
// answer shows those three fields play no part.
TEST(HighPrecision, OnlyWorkingAndStableLimbsDecide) {
  H::Required required = requiring(4, 4);
  const bool answer = H::admitted(required);
  // 2^90 is far above the working count of 4 and well past a word.
  required.receipt.guardLimbs = Nat(1) << 90;
  required.receipt.residual = P::Fixed{false, {}, 0};
  required.receipt.parity = false;
  EXPECT_EQ(H::admitted(required), answer);
  EXPECT_EQ(H::certificate(required), answer);
}

TEST(HighPrecision, PrintsTheReceiptLinedUpAtColumnFifteen) {
  const H::Required required{P::PrecisionReceipt{3, 1, 2, P::Fixed{false, {1}, 1}, false}};
  // Every field after the first is indented fifteen spaces, the width of the prefix "{ receipt :=
  // { ", and the residual prints as its own nested record.
  EXPECT_EQ(core::render(H::instReprRequired(required, 1024)),
            "{ receipt := { workingLimbs := 3,\n"
            "               guardLimbs := 1,\n"
            "               stableLimbs := 2,\n"
            "               residual := { negative := false, magnitude := [1], fractionalLimbs "
            ":= 1 },\n"
            "               parity := false } }");
}

TEST(HighPrecision, EqualExactlyWhenTheReceiptsAre) {
  const H::Required required = requiring(5, 3);
  EXPECT_TRUE(H::instBEqRequired(required, requiring(5, 3)));
  H::Required otherParity = required;
  otherParity.receipt.parity = false;
  EXPECT_FALSE(H::instBEqRequired(required, otherParity));
  H::Required otherMagnitude = required;
  otherMagnitude.receipt.residual.magnitude = {1};  // only the trailing zero limb is gone
  // Magnitude [1] and [1, 0] compare unequal, so equality compares the limb lists themselves, not
  // the numbers they denote.
  EXPECT_FALSE(H::instBEqRequired(required, otherMagnitude));
  EXPECT_FALSE(H::instBEqRequired(required, requiring(5, 4)));
  // Required has a single constructor, numbered 0.
  EXPECT_EQ(H::Required::ctorIdx(required), Nat(0));
}

TEST(HighPrecision, InitialiserBuildsTheCoreThenPrecisionThenItself) {
  // Module state is process-wide, so the test starts where nothing has been built yet.
  QZB_RUN_IN_FRESH_PROCESS();
  ASSERT_TRUE(initialize_QZBrastovin_Foundation_HighPrecision(true).ok());
  // Only imported modules are built: Exact, which the umbrella builds between core and Precision,
  // is absent.
  EXPECT_EQ(core::constructionLog(),
            (std::vector<std::string>{"core", "QZBrastovin.Precision",
                                      "QZBrastovin.Foundation.HighPrecision"}));
  // Precision's limb base, 2^32, is readable only once the module is built.
  EXPECT_EQ(P::limbBase(), Nat(std::uint64_t{1} << 32));
  EXPECT_TRUE(P::fromNatZeroChecks());
}

TEST(HighPrecision, CoreFailureLeavesPrecisionUnbuilt) {
  QZB_RUN_IN_FRESH_PROCESS();
  const core::Error failure = core::Error::message("no core");
  // The next core initialisation answers with this error.
  core::testing::failCoreInitialization(failure);
  const core::Outcome<void> outcome = initialize_QZBrastovin_Foundation_HighPrecision(true);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), failure);
  EXPECT_TRUE(core::constructionLog().empty());
  // With Precision unbuilt, reading its limb bits throws instead of answering.
  EXPECT_THROW(P::limbBits(), std::logic_error);
}

}  // namespace
