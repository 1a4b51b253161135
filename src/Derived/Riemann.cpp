#include <QZBrastovin/Derived/Riemann.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_Riemann(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin, "QZBrastovin.Derived.Riemann",
                                             {initialize_QZBrastovin_core}, [] {});
}
