#include "lib/Derived/Riemann.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_Riemann(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.Riemann",
                                {initialize_core}, [] {});
}
