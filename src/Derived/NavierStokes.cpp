/*
 * Registers the QZBrastovin.Derived.NavierStokes module with the core module as its one
 * dependency; its build step is empty, so it sets no constants.
 */
#include <QZBrastovin/Derived/NavierStokes.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_NavierStokes(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin,
                                             "QZBrastovin.Derived.NavierStokes",
                                             {initialize_QZBrastovin_core}, [] {});
}
