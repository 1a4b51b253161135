/*
 * Initialises QZBrastovin.Precision through core::initializeModule, needing only initialize_core,
 * with an empty body.
 */
#include "lib/Precision.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Precision(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Precision", {initialize_core},
                                [] {});
}
