#include "lib/Derived/Hodge.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_Hodge(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.Hodge",
                                {initialize_core}, [] {});
}
