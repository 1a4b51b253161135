// Linked into test-only builds of the programs: the core facilities' initialiser fails on its
// first call, before the process entry starts.
#include "core/testing/TestSeam.hpp"

namespace core = QZBrastovin::core;

namespace {

const bool failing = [] {
  core::testing::failCoreInitialization(core::Error::message("Core Facilities Unavailable"));
  return true;
}();

}  // namespace
