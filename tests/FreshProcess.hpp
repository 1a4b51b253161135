#pragma once
// Test cases that need a process in which no module has been initialised yet (they check the
// construction log, the start-up flag or a failing core) run in a new process of the test
// program, so that the program passes whether it runs one case or all of them.
#include <string>

namespace fresh_process {

struct Run {
  bool passed;         // the process exited with status 0 after the named case passed
  std::string output;  // what it wrote to standard output and standard error
};

// Starts this test program again with only the named case ("Suite.Name") selected, disabled
// or not, and waits for it.
Run runCase(const std::string& caseName);

// In the test program's own run: runs the current case in a new process, records a failure
// at file:line with that process's output unless the case passed there, and answers true. In that
// new process: answers false, and the case's body runs.
bool ranElsewhere(const char* file, int line);

}  // namespace fresh_process

// The first statement of a case that needs a fresh process.
#define QZB_RUN_IN_FRESH_PROCESS()                                 \
  do {                                                             \
    if (::fresh_process::ranElsewhere(__FILE__, __LINE__)) return; \
  } while (false)
