#include "ProcessEntry.hpp"

#include <gmp.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "Platform.hpp"
#include "core/Runtime.hpp"

namespace core = QZBrastovin::core;

namespace report {

namespace {

[[noreturn]] void outOfMemory() noexcept {
  // Exhaustion again while exit runs its handlers must not enter exit a second time.
  static bool ending = false;
  if (ending) std::_Exit(1);
  ending = true;
  // Standard error is unbuffered and this formats on the stack: nothing here allocates.
  std::fprintf(stderr, "INTERNAL PANIC: %s\n", "out of memory");
  std::exit(1);
}

void* gmpAllocate(std::size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) outOfMemory();
  return block;
}

void* gmpReallocate(void* block, std::size_t, std::size_t size) {
  void* moved = std::realloc(block, size);
  if (moved == nullptr) outOfMemory();
  return moved;
}

void gmpFree(void* block, std::size_t) {
  std::free(block);
}

// Both allocators of the process end it on exhaustion: C++ allocation and GMP's.
void installOutOfMemoryPanic() {
  std::set_new_handler(outOfMemory);
  mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree);
}

// The C library's error number right after a failed call, with its message for that number.
core::Error lastIoError() {
  int number = errno;
  return core::Error::io(static_cast<std::uint32_t>(number), std::strerror(number));
}

// The report of an uncaught failure on standard error, flushed at once. A failure to write it
// is ignored: the exit status says 1 all the same.
void reportFailure(const core::Error& error) {
  core::Text line = "uncaught exception: " + error.describe() + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Runs an initialiser or a main action. An exception that escapes it becomes a failure with
// the exception's text, so it is reported instead of ending the process through
// std::terminate; one without a text (not a std::exception, or a null what()) reads
// "unknown exception". Memory exhaustion ends the process with the out-of-memory panic.
template <class Step>
auto caught(Step step) -> decltype(step()) {
  const char* const unknown = "unknown exception";
  try {
    return step();
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::exception& exception) {
    const char* text = exception.what();
    return core::Error::message(text != nullptr ? text : unknown);
  } catch (...) {
    return core::Error::message(unknown);
  }
}

// The main action's outcome, with standard output flushed after a success: a flush that fails
// is reported like a failed write instead of being lost at process end.
core::Outcome<std::uint32_t> runAndFlush(MainAction mainAction) {
  core::Outcome<std::uint32_t> outcome = caught(mainAction);
  if (outcome.ok() && std::fflush(stdout) != 0) return lastIoError();
  return outcome;
}

}  // namespace

core::Outcome<void> writeLine(std::string_view text) {
  core::Text line;
  line.reserve(text.size() + 1);
  line.append(text);
  line.push_back('\n');
  // Under line buffering fwrite can answer the full count although its flush failed, leaving
  // only the error indicator set; the indicator is cleared first so that an earlier failure is
  // not blamed on this write.
  std::clearerr(stdout);
  const std::size_t written = std::fwrite(line.data(), 1, line.size(), stdout);
  if (written < line.size() || std::ferror(stdout) != 0) return lastIoError();
  return core::Outcome<void>::success();
}

int runProcess(core::Initializer initialize, MainAction mainAction) {
  platform::failCriticalErrorsQuietly();
  platform::useUtf8ConsoleOutput();
  installOutOfMemoryPanic();
  platform::useBinaryMode(1);
  platform::useBinaryMode(2);
  platform::useBinaryMode(0);

  core::setPanicMessages(false);
  core::Outcome<void> initialized = caught([initialize] { return initialize(true); });
  core::setPanicMessages(true);
  core::endInitialising();

  core::Outcome<std::uint32_t> outcome = initialized.ok()
                                             ? runAndFlush(mainAction)
                                             : core::Outcome<std::uint32_t>(initialized.error());
  if (!outcome.ok()) {
    reportFailure(outcome.error());
    return 1;
  }
  return static_cast<int>(outcome.value());
}

}  // namespace report
