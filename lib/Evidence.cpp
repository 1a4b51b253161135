/*
 * Initialises QZBrastovin.Evidence through core::initializeModule, listing initialize_core and the
 * Drivetrain initialiser as dependencies, with an empty body.
 */
#include "lib/Evidence.hpp"

#include "lib/Drivetrain.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Evidence(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Evidence",
                                {initialize_core, initialize_QZBrastovin_Drivetrain}, [] {});
}
