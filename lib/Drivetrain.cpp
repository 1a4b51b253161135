/*
 * Initialises QZBrastovin.Drivetrain through core::initializeModule, needing only initialize_core,
 * with an empty body.
 */
#include "lib/Drivetrain.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Drivetrain(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Drivetrain", {initialize_core},
                                [] {});
}
