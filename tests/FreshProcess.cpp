#include "tests/FreshProcess.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/ProcessIo.hpp"

extern char** environ;

namespace fresh_process {
namespace {

// Names the case that a started process runs for its caller; absent in the program's own run.
constexpr char kCaseVariable[] = "QZB_FRESH_PROCESS_CASE";

std::string currentCaseName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

// This process's environment with the case variable set to the case name. GoogleTest's own
// variables are left out (sharding would hide the case, brief output its result line, an
// output file would be written twice): the new process takes its settings from its arguments.
std::vector<std::string> environmentFor(const std::string& caseName) {
  const std::string prefix = std::string(kCaseVariable) + "=";
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0 &&
        std::strncmp(*entry, "GTEST_", 6) != 0) {
      variables.emplace_back(*entry);
    }
  }
  variables.push_back(prefix + caseName);
  return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Run runCase(const std::string& caseName) {
  std::vector<std::string> arguments = {"/proc/self/exe", "--gtest_filter=" + caseName,
                                        "--gtest_also_run_disabled_tests", "--gtest_color=no"};
  std::vector<std::string> environment = environmentFor(caseName);
  std::vector<char*> argv = pointersTo(arguments);
  std::vector<char*> envp = pointersTo(environment);

  int channel[2];
  if (pipe(channel) != 0) return {false, std::string("pipe: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
  posix_spawn_file_actions_adddup2(&actions, channel[1], 2);
  posix_spawn_file_actions_addclose(&actions, channel[1]);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(channel[1]);
  if (spawned != 0) {
    close(channel[0]);
    return {false, std::string("posix_spawn: ") + std::strerror(spawned)};
  }

  Run run{false, process_io::readAll(channel[0])};
  close(channel[0]);
  const int status = process_io::waitForEnd(child);
  // A filter that selects nothing also exits with 0: the case must have run and passed.
  run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
               run.output.find("[       OK ] " + caseName + " (") != std::string::npos;
  return run;
}

bool ranElsewhere(const char* file, int line) {
  const std::string caseName = currentCaseName();
  const char* startedFor = std::getenv(kCaseVariable);
  if (startedFor != nullptr && caseName == startedFor) return false;
  const Run run = runCase(caseName);
  if (!run.passed) {
    ADD_FAILURE_AT(file, line) << caseName << " failed in a process of its own:\n" << run.output;
  }
  return true;
}

}  // namespace fresh_process
