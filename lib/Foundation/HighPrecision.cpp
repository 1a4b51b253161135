/*
 * Initialises QZBrastovin.Foundation.HighPrecision through core::initializeModule, listing
 * initialize_core and the Precision initialiser as dependencies; its body builds nothing.
 */
#include "lib/Foundation/HighPrecision.hpp"

#include "lib/Precision.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Foundation_HighPrecision(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Foundation.HighPrecision",
                                {initialize_core, initialize_QZBrastovin_Precision}, [] {});
}
