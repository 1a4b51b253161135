#include "lib/Derived/NavierStokes.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_NavierStokes(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.NavierStokes",
                                {initialize_core}, [] {});
}
