#include "TestSeam.hpp"

#include <utility>

#include "../InitDetail.hpp"

namespace QZBrastovin::core::testing {

void failCoreInitialization(Error error) {
  detail::injectedCoreFailure() = std::move(error);
}

void throwFromCoreInitialization(std::exception_ptr exception) {
  detail::injectedCoreException() = std::move(exception);
}

std::optional<bool> coreStartupFlag() {
  return detail::coreStartupFlag();
}

}  // namespace QZBrastovin::core::testing
