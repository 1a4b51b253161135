// The evidence record: its gate, its standing, its printed layout, its equality, and where
// the evidence module is built among the library's modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/FreshProcess.hpp"
#include "tests/TestText.hpp"

namespace core = QZBrastovin::core;

namespace {

using test_text::lines;

namespace EV = QZBrastovin::Evidence;
using EV::Evidence;
using QZBrastovin::Gate;
using QZBrastovin::Standing;

// The five criteria in declared order.
constexpr std::array<bool Evidence::*, 5> kCriteria = {
    &Evidence::formulation, &Evidence::sourceMapped, &Evidence::kernelChecked,
    &Evidence::axiomAudited, &Evidence::receiptHashed};

// Bit i of `bits` sets criterion i (0 = formulation ... 4 = receiptHashed).
Evidence evidenceOf(unsigned bits, core::Text id = "E") {
  // All five criteria start false, so only the bits that are set turn any of them on.
  Evidence evidence{std::move(id), false, false, false, false, false};
  for (std::size_t i = 0; i < kCriteria.size(); ++i) evidence.*kCriteria[i] = (bits >> i) & 1u;
  return evidence;
}

// 31 covers all 32 combinations of the five criteria.
constexpr unsigned kAllCriteria = 0b11111u;

class EvidenceTest : public ::testing::Test {
 protected:
  // Each test builds the evidence module first, and a failed build stops the test.
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok()); }
};

// Five criteria feed five of the gate's eight criteria, renamed: sourceMapped feeds inputs,
// kernelChecked feeds kernel, axiomAudited feeds parity and receiptHashed feeds receipt.
// Foundations, bridges and residual are always true.
TEST_F(EvidenceTest, GateTakesTheCriteriaAndHoldsTheFixedThree) {
  for (unsigned bits = 0; bits <= kAllCriteria; ++bits) {
    const Evidence evidence = evidenceOf(bits);
    const Gate gate = EV::gateOf(evidence);
    EXPECT_EQ(gate.formulation, evidence.formulation) << bits;
    EXPECT_EQ(gate.inputs, evidence.sourceMapped) << bits;
    EXPECT_TRUE(gate.foundations && gate.bridges && gate.residual) << bits;
    EXPECT_EQ(gate.kernel, evidence.kernelChecked) << bits;
    EXPECT_EQ(gate.parity, evidence.axiomAudited) << bits;
    EXPECT_EQ(gate.receipt, evidence.receiptHashed) << bits;
  }
}

TEST_F(EvidenceTest, StandingOverAllCombinations) {
  std::map<std::uint8_t, int> counts;
  for (unsigned bits = 0; bits <= kAllCriteria; ++bits) {
    const Standing standing = EV::evidenceStanding(evidenceOf(bits));
    // The standing of evidence must be exactly the drivetrain's verdict on its gate.
    EXPECT_EQ(standing, QZBrastovin::standing(EV::gateOf(evidenceOf(bits))));
    ++counts[standing.code()];
  }
  // Under the gate rule, RED unless formulation and sourceMapped both hold gives 32 - 8 = 24. Of
  // those 8, only the all-true one is COMPLETE, leaving 7 PARTIAL.
  EXPECT_EQ(counts[Standing::RED.code()], 24);
  EXPECT_EQ(counts[Standing::PARTIAL.code()], 7);
  EXPECT_EQ(counts[Standing::COMPLETE.code()], 1);

  // Every criterion yes but the one named.
  const Standing withOneMissing[] = {Standing::RED, Standing::RED, Standing::PARTIAL,
                                     Standing::PARTIAL, Standing::PARTIAL};
  // Dropping formulation or sourceMapped gives RED, while dropping any later criterion gives
  // PARTIAL.
  for (std::size_t i = 0; i < kCriteria.size(); ++i) {
    EXPECT_EQ(EV::evidenceStanding(evidenceOf(kAllCriteria & ~(1u << i))), withOneMissing[i]) << i;
  }
  EXPECT_EQ(EV::evidenceStanding(evidenceOf(0)), Standing::RED);
  // Only formulation and sourceMapped are set here, which is enough to rise above RED.
  EXPECT_EQ(EV::evidenceStanding(evidenceOf(0b00011u)), Standing::PARTIAL);
  // The identifier plays no part.
  EXPECT_EQ(EV::evidenceStanding(evidenceOf(kAllCriteria, "")), Standing::COMPLETE);
}

TEST_F(EvidenceTest, PackagedEvidenceIsComplete) {
  const Evidence& packaged = EV::packagedEvidence();
  EXPECT_EQ(packaged.id, "QZBrastovinProofs-0.6.15");
  for (auto criterion : kCriteria) EXPECT_TRUE(packaged.*criterion);
  EXPECT_EQ(Evidence::ctorIdx(packaged), core::Nat(0));
  // The packaged evidence maps to the same gate as the drivetrain's built gate.
  EXPECT_TRUE(QZBrastovin::instBEqGate(EV::gateOf(packaged), QZBrastovin::buildGate()));
  EXPECT_EQ(EV::evidenceStanding(packaged), Standing::COMPLETE);
}

TEST_F(EvidenceTest, PackagedEvidencePrintsOneFieldALine) {
  const std::vector<std::string> expected = {
      "{ id := \"QZBrastovinProofs-0.6.15\",",
      "  formulation := true,",
      "  sourceMapped := true,",
      "  kernelChecked := true,",
      "  axiomAudited := true,",
      "  receiptHashed := true }",
  };
  const core::Doc doc = EV::instReprEvidence(EV::packagedEvidence(), 0);
  EXPECT_EQ(lines(core::render(doc)), expected);
  // The flat form is 147 columns long, so width 146 still breaks and width 147 fits on one line.
  EXPECT_EQ(lines(core::render(doc, 146)), expected);
  EXPECT_EQ(core::render(doc, 147),
            "{ id := \"QZBrastovinProofs-0.6.15\", formulation := true, sourceMapped := true, "
            "kernelChecked := true, axiomAudited := true, receiptHashed := true }");
  // Precedence does not parenthesize the record.
  EXPECT_EQ(core::render(EV::instReprEvidence(EV::packagedEvidence(), 1024)), core::render(doc));
}

TEST_F(EvidenceTest, IdentifierPrintsInItsQuotedForm) {
  const Evidence evidence = evidenceOf(0, "a\"b\nc");
  // The identifier prints escaped: the quote becomes \" and the newline becomes \n.
  EXPECT_EQ(lines(core::render(EV::instReprEvidence(evidence, 0)))[0], "{ id := \"a\\\"b\\nc\",");
}

TEST_F(EvidenceTest, EqualityComparesIdentifierThenEachCriterion) {
  const Evidence& packaged = EV::packagedEvidence();
  EXPECT_TRUE(EV::instBEqEvidence(packaged, packaged));
  // A separately built record with the same identifier and criteria is equal, so equality goes by
  // content rather than by identity.
  EXPECT_TRUE(EV::instBEqEvidence(packaged, evidenceOf(kAllCriteria, "QZBrastovinProofs-0.6.15")));
  // Same length, one byte apart.
  EXPECT_FALSE(EV::instBEqEvidence(packaged, evidenceOf(kAllCriteria, "QZBrastovinProofs-0.6.16")));
  // This identifier is a prefix one byte shorter, so a length difference alone makes the records
  // unequal.
  EXPECT_FALSE(EV::instBEqEvidence(packaged, evidenceOf(kAllCriteria, "QZBrastovinProofs-0.6.1")));
  for (std::size_t i = 0; i < kCriteria.size(); ++i) {
    // Each criterion is cleared in turn, and both argument orders must see the difference.
    Evidence changed = packaged;
    changed.*kCriteria[i] = false;
    EXPECT_FALSE(EV::instBEqEvidence(packaged, changed)) << i;
    EXPECT_FALSE(EV::instBEqEvidence(changed, packaged)) << i;
  }
}

TEST(EvidenceConstruction, ImportsTheDrivetrainFirstAndBuildsOnce) {
  // The fresh process starts with an empty construction log, so the log below shows only what this
  // initializer builds.
  QZB_RUN_IN_FRESH_PROCESS();
  ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok());
  const Evidence* first = &EV::packagedEvidence();
  ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok());
  // A second initialization keeps the same packaged record, so the module is built once.
  EXPECT_EQ(&EV::packagedEvidence(), first);
  const std::vector<std::string> expected = {"core", "QZBrastovin.Drivetrain",
                                             "QZBrastovin.Evidence"};
  EXPECT_EQ(core::constructionLog(), expected);
}

TEST(EvidenceConstruction, UmbrellaBuildsTheCertificateModulesOnceInOrder) {
  // The umbrella initializer runs first. The later direct calls must not rebuild anything.
  QZB_RUN_IN_FRESH_PROCESS();
  ASSERT_TRUE(initialize_QZBrastovin(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_Drivetrain(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok());
  const std::vector<std::string>& log = core::constructionLog();
  std::vector<std::size_t> positions;
  for (const char* module :
       {"QZBrastovin.CertificateFormulas", "QZBrastovin.Drivetrain", "QZBrastovin.Evidence"}) {
    // The count is checked before find, because find on a missing module would give the log's end
    // position.
    EXPECT_EQ(std::count(log.begin(), log.end(), module), 1) << module;
    positions.push_back(
        static_cast<std::size_t>(std::find(log.begin(), log.end(), module) - log.begin()));
  }
  // Sorted positions mean the formulas, then the drivetrain, then the evidence module were built
  // in that order.
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(QZBrastovin::CertificateFormulas::recordCount(), core::Nat(16));
  EXPECT_EQ(EV::evidenceStanding(EV::packagedEvidence()),
            QZBrastovin::standing(QZBrastovin::buildGate()));
}

}  // namespace
