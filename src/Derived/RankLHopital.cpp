#include "lib/Derived/RankLHopital.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Derived_RankLHopital(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Derived.RankLHopital",
                                {initialize_core}, [] {});
}
