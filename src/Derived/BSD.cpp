/*
 * Registers the QZBrastovin.Derived.BSD module, which depends only on the core module and builds
 * no constants.
 */
#include <QZBrastovin/Derived/BSD.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_BSD(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Derived.BSD",
                                             {initialize_QZBrastovin_core}, [] {});
}
