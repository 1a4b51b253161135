/*
 * Implements the start-up calls once per platform, chosen at compile time by _WIN32: Windows sets
 * the error mode, console code page and descriptor mode; elsewhere two signals are ignored and the
 * other calls do nothing.
 */
#include "Platform.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#endif

namespace report::platform {

#ifdef _WIN32

void failCriticalErrorsQuietly() noexcept {
  SetErrorMode(SEM_FAILCRITICALERRORS);
}

void useUtf8ConsoleOutput() noexcept {
  SetConsoleOutputCP(65001);
}

void useBinaryMode(int fd) noexcept {
  _setmode(fd, _O_BINARY);
}

#else

void failCriticalErrorsQuietly() noexcept {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void useUtf8ConsoleOutput() noexcept {}

void useBinaryMode(int) noexcept {}

#endif

}  // namespace report::platform
