/*
 * Wraps a precision receipt in Required and admits it when its working limb count is non-zero and
 * at least its stable limb count. certificate gives the same answer as admitted. The initialiser
 * needs the core and Precision modules and builds nothing.
 */
#include <QZBrastovin/Foundation/HighPrecision.hpp>

#include <QZBrastovin/Precision.hpp>
#include <QZBrastovin/core/Repr.hpp>

namespace QZBrastovin::Foundation::HighPrecision {

// Example: working 4 and stable 4 is admitted; working 4 and stable 5 is not; working 0 is
// rejected whatever stable holds.
bool admitted(const Required& required) {
  const Precision::PrecisionReceipt& receipt = required.receipt;
  if (receipt.workingLimbs.isZero()) return false;  // stableLimbs is not looked at
  return receipt.stableLimbs <= receipt.workingLimbs;
}

bool certificate(const Required& required) {
  return admitted(required);
}

core::Doc instReprRequired(const Required& value, const core::Nat&) {
  return core::reprRecord({{"receipt", Precision::instReprPrecisionReceipt(value.receipt, 0)}});
}

bool instBEqRequired(const Required& a, const Required& b) {
  return Precision::instBEqPrecisionReceipt(a.receipt, b.receipt);
}

}  // namespace QZBrastovin::Foundation::HighPrecision

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_HighPrecision(bool builtin) {
  // The printer and the equality are plain functions, so nothing is left to build here.
  return QZBrastovin::core::initializeModule(
      moduleState, builtin, "QZBrastovin.Foundation.HighPrecision",
      {initialize_QZBrastovin_core, initialize_QZBrastovin_Precision}, [] {});
}
