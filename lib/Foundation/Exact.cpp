/*
 * Initialises QZBrastovin.Foundation.Exact through core::initializeModule, needing only
 * initialize_core, with an empty body.
 */
#include "lib/Foundation/Exact.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Foundation_Exact(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Foundation.Exact",
                                {initialize_core}, [] {});
}
