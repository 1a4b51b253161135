#include "lib/Foundation/ClassicalSupport.hpp"

namespace {
bool initialised = false;
}  // namespace

core::Outcome<void> initialize_QZBrastovin_Foundation_ClassicalSupport(bool builtin) {
  return core::initializeModule(initialised, builtin, "QZBrastovin.Foundation.ClassicalSupport",
                                {initialize_core}, [] {});
}
