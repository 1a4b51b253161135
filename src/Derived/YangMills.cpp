/*
 * Registers the QZBrastovin.Derived.YangMills module, which depends only on the core module and
 * builds no constants at all.
 */
#include <QZBrastovin/Derived/YangMills.hpp>

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_YangMills(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Derived.YangMills",
                                             {initialize_QZBrastovin_core}, [] {});
}
