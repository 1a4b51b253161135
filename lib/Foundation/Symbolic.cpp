#include "lib/Foundation/Symbolic.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Foundation_Symbolic(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Foundation.Symbolic",
                                {initialize_core}, [] {});
}
