#pragma once
// The entry module of corvenda: the four lines of the verification report.
#include <cstdint>

#include <QZBrastovin/core/Outcome.hpp>

// Builds the whole library, then the four report lines.
QZBrastovin::core::Outcome<void> initialize_Main(bool builtin);

namespace Main {

// Writes the four report lines to standard output, stopping at the first write that fails;
// success carries the exit value 0.
QZBrastovin::core::Outcome<std::uint32_t> main();

}  // namespace Main
