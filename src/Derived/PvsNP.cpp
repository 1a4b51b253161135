/*
 * Registers the QZBrastovin.Derived.PvsNP module, which depends only on the core module and builds
 * no constants.
 */
#include <QZBrastovin/Derived/PvsNP.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_PvsNP(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Derived.PvsNP",
                                             {initialize_QZBrastovin_core}, [] {});
}
