#include "lib/Derived/BSD.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_BSD(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.BSD", {initialize_core},
                                [] {});
}
