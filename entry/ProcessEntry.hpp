#pragma once
// The process entry shared by both programs: start-up, initialisation of the entry module,
// its main action, the failure report and the exit status.
#include <cstdint>
#include <string_view>

#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Outcome.hpp>

namespace report {

// An entry module's main action: success carries the exit value.
using MainAction = QZBrastovin::core::Outcome<std::uint32_t> (*)();

// Runs the whole process through the entry module's initialiser and main action and answers
// the exit status. An exception escaping either is reported as a failure with its text, or as
// "unknown exception" when it has none (not a std::exception, or a null what()).
// Memory exhaustion from the binary-mode step on, std::bad_alloc included, ends the process at
// once with "INTERNAL PANIC: out of memory" on standard error and exit status 1.
int runProcess(QZBrastovin::core::Initializer initialize, MainAction mainAction);

// Writes one line to standard output: the text and a line feed in a single fwrite, left in the
// C library's buffer. A short write, or one after which the stream's error indicator is set,
// answers the C library's error number and its message.
QZBrastovin::core::Outcome<void> writeLine(std::string_view text);

}  // namespace report
