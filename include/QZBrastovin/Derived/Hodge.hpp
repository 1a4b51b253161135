#pragma once
// The problem's formulation: statements the proofs use; a value carries no run-time data.
#include "core/Init.hpp"
#include "core/Nat.hpp"

namespace QZBrastovin::Hodge {

struct Formulation {
  static core::Nat ctorIdx() { return 0; }
};

}  // namespace QZBrastovin::Hodge

core::Outcome<void> initialize_QZBrastovin_Derived_Hodge(bool builtin);
