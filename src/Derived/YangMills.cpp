#include "lib/Derived/YangMills.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_YangMills(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.YangMills",
                                {initialize_core}, [] {});
}
