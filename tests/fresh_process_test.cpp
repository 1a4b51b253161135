// The fresh-process runner itself: a case it runs starts with nothing built, whatever the test
// program's own process has built before, and a case that fails or never runs is reported. The
// child-process runner: what a forked child checks or answers reaches the test's result.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/ChildProcess.hpp"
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

// Each of these children records exactly one failure, which the parent must record too.
TEST(ChildProcess, AnswerAndChecksOfTheChildReachTheParent) {
  std::string answer;
  EXPECT_NONFATAL_FAILURE(answer = child_process::run([](std::string& a) {
                            a = "from the child";
                            EXPECT_EQ(1 + 1, 3) << "the deliberate failure";
                          }),
                          "the deliberate failure");
  EXPECT_EQ(answer, "from the child");
  EXPECT_NONFATAL_FAILURE(child_process::run([](std::string&) {
                            ASSERT_TRUE(false) << "the deliberate stop";
                            ADD_FAILURE() << "not reached";
                          }),
                          "the deliberate stop");
}

TEST(ChildProcess, ChildThatDoesNotEndNormallyIsAFailure) {
  EXPECT_NONFATAL_FAILURE(child_process::run([](std::string&) { std::abort(); }),
                          "did not end normally");
  EXPECT_NONFATAL_FAILURE(
      child_process::run([](std::string&) { throw std::runtime_error("thrown on purpose"); }),
      "thrown on purpose");
}

}  // namespace
