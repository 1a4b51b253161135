#pragma once
// The problem's formulation: statements the proofs use; a value carries no run-time data.
#include "core/Init.hpp"
#include "core/Nat.hpp"

namespace QZBrastovin::Riemann {

struct Formulation {
  static core::Nat ctorIdx() { return 0; }
};

}  // namespace QZBrastovin::Riemann

core::Outcome<void> initialize_QZBrastovin_Derived_Riemann(bool builtin);
