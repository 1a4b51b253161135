/*
 * Forwards test hooks into core initialisation internals: storing an injected start-up failure and
 * reading the start-up flag.
 */
#include "core/testing/TestSeam.hpp"

#include "core/InitDetail.hpp"

namespace core::testing {

void failCoreInitialization(Error error) {
  detail::injectedCoreFailure() = std::move(error);
}

std::optional<bool> coreStartupFlag() {
  return detail::coreStartupFlag();
}

}  // namespace core::testing
