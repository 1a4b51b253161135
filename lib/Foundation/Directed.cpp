/*
 * Initialises QZBrastovin.Foundation.Directed through core::initializeModule, with initialize_core
 * as its only dependency and an empty body.
 */
#include "lib/Foundation/Directed.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Foundation_Directed(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Foundation.Directed",
                                {initialize_core}, [] {});
}
