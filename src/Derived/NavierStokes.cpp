#include <QZBrastovin/Derived/NavierStokes.hpp>

namespace {
bool initialised = false;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_NavierStokes(bool builtin) {
  return QZBrastovin::core::initializeModule(initialised, builtin,
                                             "QZBrastovin.Derived.NavierStokes",
                                             {initialize_QZBrastovin_core}, [] {});
}
