// A test-only program on the process entry whose main action writes one line and then throws
// the exception that QZB_THROWN names.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include <QZBrastovin/core/Init.hpp>
#include "NamedException.hpp"
#include "entry/ProcessEntry.hpp"

namespace core = QZBrastovin::core;

namespace {

QZBrastovin::core::ModuleState moduleState;

core::Outcome<void> initializeThrowingMain(bool builtin) {
  return core::initializeModule(moduleState, builtin, "ThrowingMain", {initialize_QZBrastovin_core},
                                [] {});
}

core::Outcome<std::uint32_t> writeThenThrow() {
  core::Outcome<void> written = report::writeLine("written before the exception");
  if (!written.ok()) return written.error();
  const char* kind = std::getenv("QZB_THROWN");
  if (std::exception_ptr exception = process_test::namedException(kind != nullptr ? kind : "")) {
    std::rethrow_exception(exception);
  }
  return core::Outcome<std::uint32_t>::success(0);
}

}  // namespace

int main() {
  return report::runProcess(initializeThrowingMain, writeThenThrow);
}
