/*
 * Registers the QZBrastovin.Derived.Hodge module, which depends only on the core module and builds
 * no constants.
 */
#include <QZBrastovin/Derived/Hodge.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_Hodge(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Derived.Hodge",
                                             {initialize_QZBrastovin_core}, [] {});
}
