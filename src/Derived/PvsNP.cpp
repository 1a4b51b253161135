#include "lib/Derived/PvsNP.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_PvsNP(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.PvsNP",
                                {initialize_core}, [] {});
}
