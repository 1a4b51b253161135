#include "core/testing/TestSeam.hpp"

#include <utility>

#include "core/InitDetail.hpp"

namespace core::testing {

void failCoreInitialization(Error error) {
  detail::injectedCoreFailure() = std::move(error);
}

void throwFromCoreInitialization(std::exception_ptr exception) {
  detail::injectedCoreException() = std::move(exception);
}

std::optional<bool> coreStartupFlag() {
  return detail::coreStartupFlag();
}

}  // namespace core::testing
