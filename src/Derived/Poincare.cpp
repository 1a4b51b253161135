/*
 * Registers the QZBrastovin.Derived.Poincare module, which depends only on the core module and
 * builds no constants at all.
 */
#include <QZBrastovin/Derived/Poincare.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_Poincare(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Derived.Poincare",
                                             {initialize_QZBrastovin_core}, [] {});
}
