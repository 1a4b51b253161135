/*
 * Does unreduced rational arithmetic on RationalRaw, an integer numerator over a natural
 * denominator. Nothing is reduced and equality is structural, so 1/2 and 2/4 compare unequal. Only
 * valid() looks at the denominator; the other operations accept a zero denominator.
 */
#include <QZBrastovin/Foundation/Exact.hpp>

#include <QZBrastovin/core/Repr.hpp>

namespace QZBrastovin::Foundation::Exact {

core::Nat RationalRaw::ctorIdx(const RationalRaw&) {
  return 0;
}

bool valid(const RationalRaw& r) {
  return !r.denominator.isZero();
}

// The sign lives in the numerator, so negation leaves the denominator unchanged.
RationalRaw neg(const RationalRaw& r) {
  return RationalRaw{-r.numerator, r.denominator};
}

// Cross-multiplies without reducing: 1/2 + 1/3 gives (3 + 2)/6 = 5/6, and 1/2 + 1/2 gives 4/4, not
// 1/1.
RationalRaw addRaw(const RationalRaw& a, const RationalRaw& b) {
  return RationalRaw{
      a.numerator * core::Int(b.denominator) + b.numerator * core::Int(a.denominator),
      a.denominator * b.denominator};
}

// Example: 2/3 times 3/4 gives 6/12. A zero denominator on either side makes the product's
// denominator zero.
RationalRaw mulRaw(const RationalRaw& a, const RationalRaw& b) {
  return RationalRaw{a.numerator * b.numerator, a.denominator * b.denominator};
}

core::Doc instReprRationalRaw(const RationalRaw& value, const core::Nat&) {
  return core::reprRecord({{"numerator", core::reprInt(value.numerator, 0)},
                           {"denominator", core::reprNat(value.denominator)}});
}

bool instBEqRationalRaw(const RationalRaw& a, const RationalRaw& b) {
  return a.numerator == b.numerator && a.denominator == b.denominator;
}

}  // namespace QZBrastovin::Foundation::Exact

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

// The printer's fixed texts are literals and the two instances are plain functions, so the
// module has no constant that needs building.
QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_Exact(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin, "QZBrastovin.Foundation.Exact",
                                             {initialize_QZBrastovin_core}, [] {});
}
