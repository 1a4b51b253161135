/*
 * Registers the QZBrastovin.Derived.Riemann module, which depends only on the core module and
 * builds no constants at all.
 */
#include <QZBrastovin/Derived/Riemann.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_Riemann(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Derived.Riemann",
                                             {initialize_QZBrastovin_core}, [] {});
}
