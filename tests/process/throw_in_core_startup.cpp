// Linked into a test-only build of corvenda: the core facilities' initialiser throws, on its
// first call, the exception that QZB_THROWN names.
#include <cstdlib>

#include "NamedException.hpp"
#include "core/testing/TestSeam.hpp"

namespace core = QZBrastovin::core;

namespace {

const bool throwing = [] {
  const char* kind = std::getenv("QZB_THROWN");
  if (kind != nullptr)
    core::testing::throwFromCoreInitialization(process_test::namedException(kind));
  return true;
}();

}  // namespace
