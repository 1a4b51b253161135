#include <QZBrastovin/Derived/Poincare.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_Poincare(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin, "QZBrastovin.Derived.Poincare",
                                             {initialize_QZBrastovin_core}, [] {});
}
