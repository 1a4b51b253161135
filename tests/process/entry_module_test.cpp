// The entry modules: their initialisers (the library first, their own texts last; a failure of
// the core stops them before the umbrella), and their main actions when a write itself fails:
// each line is one fwrite, the first failed one ends the action with the C library's error
// number and message, and the lines before it stay written. Standard output is made unbuffered
// and a size-limited file, in a child process, so that the failure happens at the write rather
// than at a later flush.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "audit/AxiomAudit.hpp"
#include "core/testing/TestSeam.hpp"
#include "entry/ProcessEntry.hpp"
#include "report/Main.hpp"
#include "tests/ChildProcess.hpp"
#include "tests/FreshProcess.hpp"
#include "tests/ProcessIo.hpp"

namespace core = QZBrastovin::core;

namespace {

struct Result {
  std::string written;      // what reached standard output
  std::string description;  // the failure's text, or "success" with the exit value
};

// Runs `action` in a child whose standard output is an unbuffered file that takes `limit`
// bytes.
template <class Action>
Result runWithOutputLimit(rlim_t limit, Action action) {
  char name[] = "/tmp/qzb_entry_module_test_XXXXXX";
  const int file = mkstemp(name);
  EXPECT_GE(file, 0) << std::strerror(errno);
  unlink(name);
  Result result;
  result.description = child_process::run([&](std::string& description) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    dup2(file, 1);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    core::Outcome<std::uint32_t> outcome = action();
    description =
        outcome.ok() ? "success " + std::to_string(outcome.value()) : outcome.error().describe();
  });
  lseek(file, 0, SEEK_SET);
  result.written = process_io::readAll(file);
  close(file);
  return result;
}

const std::string kLine1 = "ORVANTIS QZ Brastovin Proof Trains v0.6.15\n";
const std::string kLine2 = "Zorv 4.26.0 core-only source package loaded.\n";

std::string fileTooLarge() {
  return core::Error::io(EFBIG, std::strerror(EFBIG)).describe();
}

TEST(EntryModules, ReportStopsAtTheThirdLineWhenItCannotBeWritten) {
  Result result = runWithOutputLimit(kLine1.size() + kLine2.size(), [] {
    EXPECT_TRUE(initialize_Main(true).ok());
    return Main::main();
  });
  EXPECT_EQ(result.written, kLine1 + kLine2);
  EXPECT_EQ(result.description, fileTooLarge());
}

TEST(EntryModules, AuditAnswersTheFailureOfItsOneWrite) {
  Result result = runWithOutputLimit(50, [] {
    EXPECT_TRUE(initialize_AxiomAudit(true).ok());
    return AxiomAudit::main();
  });
  // The single fwrite hands over all 101 bytes; the file takes the first 50 and refuses the rest.
  EXPECT_EQ(result.written, "Axiom audit declarations elaborated. Every one of ");
  EXPECT_EQ(result.description, fileTooLarge());
}

// One start-up builds the core first and the entry module last, right after the umbrella, and
// each of the twenty modules once.
void expectEntryModuleBuiltLast(core::Initializer initialize, const std::string& name) {
  ASSERT_TRUE(initialize(true).ok());
  ASSERT_TRUE(initialize(true).ok());
  const std::vector<std::string> log = core::constructionLog();
  ASSERT_EQ(log.size(), 20u);
  EXPECT_EQ(log.front(), "core");
  EXPECT_EQ(log[18], "QZBrastovin");
  EXPECT_EQ(log[19], name);
}

TEST(EntryModules, ReportModuleIsBuiltAfterTheWholeLibrary) {
  QZB_RUN_IN_FRESH_PROCESS();
  expectEntryModuleBuiltLast(initialize_Main, "Main");
}

TEST(EntryModules, AuditModuleIsBuiltAfterTheWholeLibrary) {
  QZB_RUN_IN_FRESH_PROCESS();
  expectEntryModuleBuiltLast(initialize_AxiomAudit, "AxiomAudit");
}

// The core's failure comes back unchanged from the entry module's first import, before the
// umbrella starts, and nothing is built; a later call builds everything, the entry module last.
void expectCoreFailureStopsBeforeTheUmbrella(core::Initializer initialize,
                                             const std::string& name) {
  const core::Error failure = core::Error::io(EIO, "Input/output error");
  core::testing::failCoreInitialization(failure);
  core::Outcome<void> outcome = initialize(true);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), failure);
  EXPECT_TRUE(core::constructionLog().empty());
  expectEntryModuleBuiltLast(initialize, name);
}

TEST(EntryModules, ReportModulePassesOnTheCoreFailure) {
  QZB_RUN_IN_FRESH_PROCESS();
  expectCoreFailureStopsBeforeTheUmbrella(initialize_Main, "Main");
}

TEST(EntryModules, AuditModulePassesOnTheCoreFailure) {
  QZB_RUN_IN_FRESH_PROCESS();
  expectCoreFailureStopsBeforeTheUmbrella(initialize_AxiomAudit, "AxiomAudit");
}

TEST(EntryModules, WriteLineIsOneLineWithItsLineFeed) {
  Result result = runWithOutputLimit(RLIM_INFINITY, [] {
    core::Outcome<void> written = report::writeLine("");
    if (written.ok()) written = report::writeLine("two words");
    return written.ok() ? core::Outcome<std::uint32_t>::success(7)
                        : core::Outcome<std::uint32_t>(written.error());
  });
  EXPECT_EQ(result.written, "\ntwo words\n");
  EXPECT_EQ(result.description, "success 7");
}

}  // namespace
