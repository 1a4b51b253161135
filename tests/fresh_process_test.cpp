// The fresh-process runner itself: a case it runs starts with nothing built, whatever the test
// program's own process has built before, and a case that fails or never runs is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/FreshProcess.hpp"

namespace core = QZBrastovin::core;

namespace {

// Cases run in declared order: this one leaves the evidence modules built in the program's own
// process before the next case starts.
TEST(FreshProcess, ProgramProcessBuildsTheEvidenceModules) {
  ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok());
  EXPECT_FALSE(core::constructionLog().empty());
}

TEST(FreshProcess, CaseStartsWithNothingBuilt) {
  QZB_RUN_IN_FRESH_PROCESS();
  EXPECT_TRUE(core::constructionLog().empty());
  ASSERT_TRUE(initialize_QZBrastovin_Drivetrain(true).ok());
  EXPECT_EQ(core::constructionLog(), (std::vector<std::string>{"core", "QZBrastovin.Drivetrain"}));
}

// Run only through runCase below.
TEST(FreshProcess, DISABLED_FailsOnPurpose) {
  ADD_FAILURE() << "the deliberate failure";
}

TEST(FreshProcess, FailureOfTheCaseIsReportedWithItsOutput) {
  const fresh_process::Run run = fresh_process::runCase("FreshProcess.DISABLED_FailsOnPurpose");
  EXPECT_FALSE(run.passed);
  EXPECT_NE(run.output.find("the deliberate failure"), std::string::npos) << run.output;
}

TEST(FreshProcess, CaseThatDoesNotExistIsNoPass) {
  const fresh_process::Run run = fresh_process::runCase("FreshProcess.NoSuchCase");
  EXPECT_FALSE(run.passed);
  EXPECT_NE(run.output.find("0 tests"), std::string::npos) << run.output;
}

TEST(FreshProcess, PassingCaseIsReportedAsPassed) {
  EXPECT_TRUE(fresh_process::runCase("FreshProcess.ProgramProcessBuildsTheEvidenceModules").passed);
}

}  // namespace
