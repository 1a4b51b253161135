// A program outside the project: the umbrella header and the one library target suffice. It
// has a core/Text.hpp of its own first on its include path and a namespace core of its own,
// which the library must neither pick up nor collide with, and a global initialize_core.
#include <cstdio>
#include <string>

#include <QZBrastovin/QZBrastovin.hpp>

#include "core/Text.hpp"

namespace core {
std::string describe(const QZBrastovin::core::Nat& n) {
  return n.toDecimal();
}
}  // namespace core

// A global name of the host's own that a library of unprefixed names could also declare.
int initialize_core(bool builtin) {
  return builtin ? 1 : 0;
}

int main() {
  if (!initialize_QZBrastovin(true).ok() || initialize_core(true) != 1) return 1;
  namespace P = QZBrastovin::Precision;
  using QZBrastovin::core::Nat;
  std::string product;
  for (const Nat& limb : P::mul({1, 2}, {3, 0, 4})) product += core::describe(limb) + " ";
  const Nat wide = Nat::fromDecimal("18446744073709551616");  // held in GMP
  const bool complete =
      QZBrastovin::standing(QZBrastovin::buildGate()) == QZBrastovin::Standing::COMPLETE;
  std::printf("%s| %s | %s | %s\n", product.c_str(), core::describe(wide * wide).c_str(),
              complete ? "COMPLETE" : "not complete", core::hostText);
  return 0;
}
