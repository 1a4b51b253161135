/*
 * Both loops retry a call that a signal interrupted.
 */
#include "tests/ProcessIo.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace process_io {

std::string readAll(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  // A read error other than EINTR also ends the loop, keeping the bytes already read.
  while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

int waitForEnd(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace process_io
