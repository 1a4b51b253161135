#pragma once
// Test-only controls of the core initialiser. Linked into tests only, never into the programs.
#include <exception>
#include <optional>

#include <QZBrastovin/core/Outcome.hpp>

namespace QZBrastovin::core::testing {

// The first call of the core initialiser will answer this failure.
void failCoreInitialization(Error error);
// The first call of the core initialiser will throw this exception.
void throwFromCoreInitialization(std::exception_ptr exception);
// The start-up flag the core initialiser received on its first call, if it was called.
std::optional<bool> coreStartupFlag();

}  // namespace QZBrastovin::core::testing
