/*
 * Registers a module whose setup lists the core and library initializers as its dependencies and
 * stores a fixed statement text. main then writes that text as one line and reports exit value 0.
 * main reads what setup stored, so the initializer must run first.
 */
#include "audit/AxiomAudit.hpp"

#include <QZBrastovin/QZBrastovin.hpp>
#include "entry/ProcessEntry.hpp"

namespace core = QZBrastovin::core;

namespace {

QZBrastovin::core::ModuleState moduleState;

// A fixed statement: nothing here inspects or counts declarations.
core::Constant<core::Text> statement("AxiomAudit.statement");

}  // namespace

core::Outcome<void> initialize_AxiomAudit(bool builtin) {
  return core::initializeModule(moduleState, builtin, "AxiomAudit",
                                {initialize_QZBrastovin_core, initialize_QZBrastovin}, [] {
                                  statement.set(
                                      "Axiom audit declarations elaborated. Every one of the 21 "
                                      "theorem declarations must report no axioms.");
                                });
}

namespace AxiomAudit {

core::Outcome<std::uint32_t> main() {
  core::Outcome<void> written = report::writeLine(statement.get());
  // A failed write passes its error up in place of the exit value.
  if (!written.ok()) return written.error();
  return core::Outcome<std::uint32_t>::success(0);
}

}  // namespace AxiomAudit
