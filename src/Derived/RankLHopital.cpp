/*
 * Registers the QZBrastovin.Derived.RankLHopital module with the core module as its one
 * dependency; its build step is empty, so it sets no constants.
 */
#include <QZBrastovin/Derived/RankLHopital.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_RankLHopital(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin,
                                             "QZBrastovin.Derived.RankLHopital",
                                             {initialize_QZBrastovin_core}, [] {});
}
