// A program outside the project: the umbrella header and the one library target suffice.
#include <cstdio>
#include <string>

#include "QZBrastovin.hpp"

int main() {
  if (!initialize_QZBrastovin(true).ok()) return 1;
  namespace P = QZBrastovin::Precision;
  std::string product;
  for (const core::Nat& limb : P::mul({1, 2}, {3, 0, 4})) product += limb.toDecimal() + " ";
  const core::Nat wide = core::Nat::fromDecimal("18446744073709551616");  // held in GMP
  const bool complete =
      QZBrastovin::standing(QZBrastovin::buildGate()) == QZBrastovin::Standing::COMPLETE;
  std::printf("%s| %s | %s\n", product.c_str(), (wide * wide).toDecimal().c_str(),
              complete ? "COMPLETE" : "not complete");
  return 0;
}
