#include "lib/Derived/Poincare.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_Poincare(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.Poincare",
                                {initialize_core}, [] {});
}
