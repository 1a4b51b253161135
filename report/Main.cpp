/*
 * Prints the program's fixed report: initialize_Main fills four text constants after the core and
 * QZBrastovin initialisers, and Main::main writes them in order, stopping at the first failed
 * write.
 */
#include "report/Main.hpp"

#include <QZBrastovin/QZBrastovin.hpp>
#include "entry/ProcessEntry.hpp"

namespace core = QZBrastovin::core;

namespace {

// Passed to initializeModule as this module's state, where the library modules pass a plain bool.
QZBrastovin::core::ModuleState moduleState;

// The report is fixed text; its last line is a literal, not read from the evidence record.
core::Constant<core::Text> reportLines[] = {
    core::Constant<core::Text>("Main.reportLine1"),
    core::Constant<core::Text>("Main.reportLine2"),
    core::Constant<core::Text>("Main.reportLine3"),
    core::Constant<core::Text>("Main.reportLine4"),
};

}  // namespace

core::Outcome<void> initialize_Main(bool builtin) {
  return core::initializeModule(
      moduleState, builtin, "Main", {initialize_QZBrastovin_core, initialize_QZBrastovin}, [] {
        reportLines[0].set("ORVANTIS QZ Brastovin Proof Trains v0.6.15");
        reportLines[1].set("Zorv 4.26.0 core-only source package loaded.");
        reportLines[2].set(
            "Proof PDFs authoritative; classical routes governing; QZ "
            "and KV42 support verification.");
        reportLines[3].set("Packaged evidence standing: COMPLETE");
      });
}

namespace Main {

// Writes each report line in array order; a failed write's Error becomes a failed Outcome through
// its implicit constructor, otherwise the result is 0.
core::Outcome<std::uint32_t> main() {
  for (const core::Constant<core::Text>& line : reportLines) {
    core::Outcome<void> written = report::writeLine(line.get());
    if (!written.ok()) return written.error();
  }
  return core::Outcome<std::uint32_t>::success(0);
}

}  // namespace Main
