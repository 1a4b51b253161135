#pragma once
// Reading what another process wrote, and waiting for it to end, for the tests that start one.
#include <sys/types.h>

#include <string>

namespace process_io {

// Everything that can be read from the descriptor until its end, through interruptions.
std::string readAll(int fd);

// The wait status of the child once it has ended, through interruptions.
int waitForEnd(pid_t child);

}  // namespace process_io
