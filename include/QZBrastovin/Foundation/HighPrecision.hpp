#pragma once
// A record that requires one precision receipt, and its admission test.
#include <QZBrastovin/Precision.hpp>
#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace QZBrastovin::Foundation::HighPrecision {

struct Required {
  Precision::PrecisionReceipt receipt;

  static core::Nat ctorIdx(const Required&) { return 0; }
};

// Admitted when the receipt works with at least one limb and claims no more stable limbs
// than it works with.
QZBRASTOVIN_EXPORT bool admitted(const Required& required);
// The same predicate as admitted.
QZBRASTOVIN_EXPORT bool certificate(const Required& required);

// Printer (the precedence is ignored) and equality; both hand the work to the receipt's.
QZBRASTOVIN_EXPORT core::Doc instReprRequired(const Required& value, const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqRequired(const Required& a, const Required& b);

}  // namespace QZBrastovin::Foundation::HighPrecision

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_HighPrecision(
    bool builtin);
