// The module-initialiser protocol: order of construction, once only, failure pass-through.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "core/testing/TestSeam.hpp"
#include "tests/FreshProcess.hpp"

namespace core = QZBrastovin::core;

namespace {

// The log the umbrella must leave: core first, the umbrella last, each name once, every module
// after all of its imports.
const std::vector<std::string> kLibraryOrder = {
    "core",
    "QZBrastovin.Foundation.Exact",
    "QZBrastovin.Precision",
    "QZBrastovin.Foundation.HighPrecision",
    "QZBrastovin.Foundation.Symbolic",
    "QZBrastovin.Foundation.Directed",
    "QZBrastovin.Foundation.ClassicalSupport",
    "QZBrastovin.CertificateFormulas",
    "QZBrastovin.Drivetrain",
    "QZBrastovin.Evidence",
    "QZBrastovin.Derived.RankLHopital",
    "QZBrastovin.Derived.Poincare",
    "QZBrastovin.Derived.NavierStokes",
    "QZBrastovin.Derived.YangMills",
    "QZBrastovin.Derived.BSD",
    "QZBrastovin.Derived.Hodge",
    "QZBrastovin.Derived.PvsNP",
    "QZBrastovin.Derived.Riemann",
    "QZBrastovin",
};

TEST(Initialization, UmbrellaBuildsEveryModuleOnceInImportOrder) {
  QZB_RUN_IN_FRESH_PROCESS();
  ASSERT_TRUE(initialize_QZBrastovin(true).ok());
  EXPECT_EQ(core::constructionLog(), kLibraryOrder);
  // The flag passed to the umbrella is the one the core received.
  EXPECT_EQ(core::testing::coreStartupFlag(), std::optional<bool>(true));
}

TEST(Initialization, SecondCallsBuildNothing) {
  QZB_RUN_IN_FRESH_PROCESS();
  ASSERT_TRUE(initialize_QZBrastovin(true).ok());
  // Repeat calls to the umbrella and to modules at several depths, core included, succeed and add
  // nothing to the log.
  ASSERT_TRUE(initialize_QZBrastovin(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_Precision(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_Drivetrain(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_Derived_Riemann(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_core(true).ok());
  EXPECT_EQ(core::constructionLog(), kLibraryOrder);
}

TEST(Initialization, ImportsBuildBeforeTheModuleThatNeedsThem) {
  QZB_RUN_IN_FRESH_PROCESS();
  // Evidence pulls in core and Drivetrain before itself; the later HighPrecision call finds core
  // built and adds only Precision and itself.
  ASSERT_TRUE(initialize_QZBrastovin_Evidence(true).ok());
  ASSERT_TRUE(initialize_QZBrastovin_Foundation_HighPrecision(true).ok());
  const std::vector<std::string> expected = {"core", "QZBrastovin.Drivetrain",
                                             "QZBrastovin.Evidence", "QZBrastovin.Precision",
                                             "QZBrastovin.Foundation.HighPrecision"};
  // Exact and the other umbrella modules stay unbuilt because nothing called so far imports them.
  EXPECT_EQ(core::constructionLog(), expected);
}

TEST(Initialization, StartupFlagReachesTheCoreUnchanged) {
  QZB_RUN_IN_FRESH_PROCESS();
  // false is passed unchanged, so the core does not receive a default in its place.
  ASSERT_TRUE(initialize_QZBrastovin(false).ok());
  EXPECT_EQ(core::testing::coreStartupFlag(), std::optional<bool>(false));
}

// The core's failure, answered or thrown, comes back from the umbrella unchanged and nothing is
// built; the next call builds the whole library, each module once, in order.
TEST(Initialization, CoreFailureIsPassedOnUnchangedAndALaterCallBuildsEverything) {
  QZB_RUN_IN_FRESH_PROCESS();
  const core::Error failure = core::Error::message("core refused to start");
  // An answered failure: the umbrella returns the core's own error value.
  core::testing::failCoreInitialization(failure);
  core::Outcome<void> outcome = initialize_QZBrastovin(true);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), failure);
  EXPECT_TRUE(core::constructionLog().empty());

  // A thrown failure: the exception leaves Evidence's initialiser as an exception, not as a failed
  // Outcome.
  core::testing::throwFromCoreInitialization(
      std::make_exception_ptr(std::runtime_error("core threw")));
  EXPECT_THROW((void)initialize_QZBrastovin_Evidence(true), std::runtime_error);
  EXPECT_TRUE(core::constructionLog().empty());
  // Evidence's data stays out of reach until its module is built.
  EXPECT_THROW((void)QZBrastovin::Evidence::packagedEvidence(), std::logic_error);

  // Neither failure left any module marked built, so this call builds the whole library in order.
  ASSERT_TRUE(initialize_QZBrastovin(true).ok());
  EXPECT_EQ(core::constructionLog(), kLibraryOrder);
  // Evidence's packaged data is readable once the library is built.
  EXPECT_EQ(QZBrastovin::Evidence::packagedEvidence().id, "QZBrastovinProofs-0.6.15");
}

// A module that imports itself: the inner call finds the module started on its own thread and
// answers at once, and the module is built once.
core::ModuleState selfImportingState;
// The module lists itself among its imports, after core, and its build step does nothing, so only
// its name reaches the log.
core::Outcome<void> initializeSelfImporting(bool builtin) {
  // Arguments: the module's state, the startup flag, the logged name, the imports to run first,
  // then the build step.
  return core::initializeModule(selfImportingState, builtin, "SelfImporting",
                                {initialize_QZBrastovin_core, initializeSelfImporting}, [] {});
}

TEST(Initialization, ModuleStartedOnThisThreadAnswersAtOnce) {
  QZB_RUN_IN_FRESH_PROCESS();
  ASSERT_TRUE(initializeSelfImporting(true).ok());
  // The second call finds the module built and logs nothing.
  ASSERT_TRUE(initializeSelfImporting(true).ok());
  // core once, then the module once, though its own initialiser was entered again during the first
  // build.
  EXPECT_EQ(core::constructionLog(), (std::vector<std::string>{"core", "SelfImporting"}));
}

}  // namespace
