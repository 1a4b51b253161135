#pragma once
// Test-only controls of the core initialiser. Linked into tests only, never into the programs.
#include <exception>
#include <optional>

#include <QZBrastovin/core/Outcome.hpp>

namespace QZBrastovin::core::testing {

// The next start-up of the core initialiser will answer this failure; the one after it
// succeeds.
void failCoreInitialization(Error error);
// The next start-up of the core initialiser will throw this exception.
void throwFromCoreInitialization(std::exception_ptr exception);
// The start-up flag the core initialiser last received when it started, if it was called.
std::optional<bool> coreStartupFlag();

}  // namespace QZBrastovin::core::testing
