#pragma once
// The few operating-system calls the process entry makes at start-up. On Windows they are the
// system's own; elsewhere they stand in with the nearest equivalent or do nothing.

namespace report::platform {

// Windows: the process error mode becomes SEM_FAILCRITICALERRORS alone, so no critical-error
// dialog box ever appears. Elsewhere: SIGPIPE and SIGXFSZ are ignored, so a write into a pipe
// whose reader has gone fails with EPIPE, and one beyond the file-size limit with EFBIG, and is
// reported instead of killing the process.
void failCriticalErrorsQuietly() noexcept;

// Windows: the console's output code page becomes 65001 (UTF-8); a failure, e.g. with no
// console, is ignored. Elsewhere: nothing to do, output is bytes already.
void useUtf8ConsoleOutput() noexcept;

// Windows: the descriptor is put in binary mode, so no byte is translated in either
// direction. Elsewhere: every stream is binary already.
void useBinaryMode(int fd) noexcept;

}  // namespace report::platform
