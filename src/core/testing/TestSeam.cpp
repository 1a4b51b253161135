/*
 * The injected failure, the injected exception and the last start-up flag live in function-local
 * statics. The test-facing calls set them and coreStartupProbe uses them up. The probe records its
 * flag first, then throws a pending exception before it answers a pending failure.
 */
#include "TestSeam.hpp"

#include <utility>

#include "../InitDetail.hpp"

namespace QZBrastovin::core::testing {

namespace {

std::optional<Error>& injectedFailure() {
  static std::optional<Error> failure;
  return failure;
}

std::exception_ptr& injectedException() {
  static std::exception_ptr exception;
  return exception;
}

std::optional<bool>& receivedFlag() {
  static std::optional<bool> flag;
  return flag;
}

}  // namespace

void failCoreInitialization(Error error) {
  injectedFailure() = std::move(error);
}

void throwFromCoreInitialization(std::exception_ptr exception) {
  injectedException() = std::move(exception);
}

std::optional<bool> coreStartupFlag() {
  return receivedFlag();
}

}  // namespace QZBrastovin::core::testing

// Each injected failure is answered once: the start-up after it goes through.
QZBrastovin::core::Outcome<void> QZBrastovin::core::detail::coreStartupProbe(bool builtin) {
  using namespace QZBrastovin::core::testing;
  receivedFlag() = builtin;
  // std::exchange empties each slot as it takes it, so one injection affects one start-up only.
  if (std::exception_ptr exception = std::exchange(injectedException(), nullptr)) {
    std::rethrow_exception(exception);
  }
  if (std::optional<Error> failure = std::exchange(injectedFailure(), std::nullopt)) {
    return Outcome<void>::failure(std::move(*failure));
  }
  return Outcome<void>::success();
}
