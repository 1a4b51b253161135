#pragma once
// The entry module of ostrelle: the axiom-audit statement.
#include <cstdint>

#include <QZBrastovin/core/Outcome.hpp>

// Builds the whole library, then the audit statement.
QZBrastovin::core::Outcome<void> initialize_AxiomAudit(bool builtin);

namespace AxiomAudit {

// Writes the audit statement to standard output as one line; success carries the exit value 0.
QZBrastovin::core::Outcome<std::uint32_t> main();

}  // namespace AxiomAudit
