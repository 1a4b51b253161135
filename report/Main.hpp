#pragma once
// The entry module of corvenda: the four lines of the verification report.
#include <cstdint>

#include "core/Outcome.hpp"

// Builds the whole library, then the four report lines.
core::Outcome<void> initialize_Main(bool builtin);

namespace Main {

// Writes the four report lines to standard output, stopping at the first write that fails;
// success carries the exit value 0.
core::Outcome<std::uint32_t> main();

}  // namespace Main
