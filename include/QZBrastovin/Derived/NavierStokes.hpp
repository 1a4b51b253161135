#pragma once
// The problem's formulation: statements the proofs use; a value carries no run-time data.
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace QZBrastovin::NavierStokes {

struct Formulation {
  static core::Nat ctorIdx() { return 0; }
};

}  // namespace QZBrastovin::NavierStokes

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_NavierStokes(
    bool builtin);
