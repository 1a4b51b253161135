// A test-only program on the process entry whose main action exhausts memory, through C++
// allocation or through GMP, until the process entry's out-of-memory panic ends it.
#include <gmp.h>

#include <cstddef>
#include <cstdint>

#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Mpz.hpp>
#include "entry/ProcessEntry.hpp"

namespace core = QZBrastovin::core;

namespace {

QZBrastovin::core::ModuleState moduleState;

core::Outcome<void> initializeExhaustMemory(bool builtin) {
  return core::initializeModule(moduleState, builtin, "ExhaustMemory",
                                {initialize_QZBrastovin_core}, [] {});
}

// Blocks stay reachable from a global so that no allocation can be left out.
struct Block {
  Block* next;
  char payload[(1 << 20) - sizeof(Block*)];
};
Block* volatile held = nullptr;

core::Outcome<std::uint32_t> exhaustWithNew() {
  for (;;) {
    Block* block = new Block;
    block->next = held;
    held = block;
  }
}

core::Outcome<std::uint32_t> exhaustWithGmp() {
  core::detail::Mpz value;
  mpz_set_ui(value.get(), 1);
  // Doubling the number of bits each time: the limbs grow geometrically through GMP's realloc.
  for (;;) mpz_mul_2exp(value.get(), value.get(), mpz_sizeinbase(value.get(), 2));
}

}  // namespace

int main() {
  return report::runProcess(initializeExhaustMemory,
                            QZB_EXHAUST_WITH_GMP ? exhaustWithGmp : exhaustWithNew);
}
