#pragma once
// The one seam of the core initialiser: a check of its start-up that only test programs define.
#include <QZBrastovin/core/Outcome.hpp>

namespace QZBrastovin::core::detail {

// Called by each start-up of the core that has not yet succeeded, with the flag it received;
// its failure or exception is the core's. The library only refers to it, weakly: in a program
// that does not define it the reference is null and the core never calls it.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((weak, visibility("default"))) Outcome<void> coreStartupProbe(bool builtin);
#else
inline constexpr Outcome<void> (*coreStartupProbe)(bool builtin) = nullptr;
#endif

}  // namespace QZBrastovin::core::detail
