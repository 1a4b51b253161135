#pragma once
// Internal state of the core initialiser, reachable only through the test seam.
#include <exception>
#include <optional>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Outcome.hpp>

namespace QZBrastovin::core::detail {

// A failure the core initialiser answers on its first call (set only by the test seam).
QZBRASTOVIN_EXPORT std::optional<Error>& injectedCoreFailure();
// An exception the core initialiser throws on its first call (set only by the test seam).
QZBRASTOVIN_EXPORT std::exception_ptr& injectedCoreException();
// The start-up flag the core initialiser received on its first call.
QZBRASTOVIN_EXPORT std::optional<bool>& coreStartupFlag();

}  // namespace QZBrastovin::core::detail
