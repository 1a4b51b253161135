#pragma once
// Precision records (fixed-point values, division and precision receipts) and a small
// arithmetic on limb sequences: naturals in base 2^32, least significant limb first.
//
// Limbs are meant to be below 2^32 but every operation is defined for limbs of any size;
// trailing zero limbs are allowed everywhere and are only removed where an operation says so.
#include <optional>
#include <utility>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::Precision {

struct Fixed {
  bool negative;
  core::List<core::Nat> magnitude;
  core::Nat fractionalLimbs;

  static core::Nat ctorIdx(const Fixed&) { return 0; }
};

struct DivReceipt {
  core::List<core::Nat> quotient;
  core::Nat remainder;
  core::Nat divisor;

  static core::Nat ctorIdx(const DivReceipt&) { return 0; }
};

struct PrecisionReceipt {
  core::Nat workingLimbs;
  core::Nat guardLimbs;
  core::Nat stableLimbs;
  Fixed residual;
  bool parity;

  static core::Nat ctorIdx(const PrecisionReceipt&) { return 0; }
};

// Printers (the precedence is ignored: records are never parenthesised) and equalities.
QZBRASTOVIN_EXPORT core::Doc instReprFixed(const Fixed& value, const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqFixed(const Fixed& a, const Fixed& b);
QZBRASTOVIN_EXPORT core::Doc instReprDivReceipt(const DivReceipt& value,
                                                const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqDivReceipt(const DivReceipt& a, const DivReceipt& b);
QZBRASTOVIN_EXPORT core::Doc instReprPrecisionReceipt(const PrecisionReceipt& value,
                                                      const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqPrecisionReceipt(const PrecisionReceipt& a,
                                                const PrecisionReceipt& b);

// Module constants, built by initialize_QZBrastovin_Precision.
QZBRASTOVIN_EXPORT const core::Nat& limbBits();      // 32
QZBRASTOVIN_EXPORT const core::Nat& limbBase();      // 4294967296
QZBRASTOVIN_EXPORT const bool& fromNatZeroChecks();  // true

// n mod 2^32, n div 2^32, and the check that the two parts give n back.
QZBRASTOVIN_EXPORT core::Nat low(const core::Nat& n);
QZBRASTOVIN_EXPORT core::Nat high(const core::Nat& n);
QZBRASTOVIN_EXPORT bool lowHighReconstructs(const core::Nat& n);

// The sequence without its trailing zero limbs.
QZBRASTOVIN_EXPORT core::List<core::Nat> trimHighZeros(const core::List<core::Nat>& s);

// Limb-by-limb sum with an incoming carry, untrimmed; every limb of the result is below 2^32
// and a carry left after the longer input's last limb becomes one limb, modulo 2^32.
QZBRASTOVIN_EXPORT core::List<core::Nat> addCarry(const core::List<core::Nat>& a,
                                                  const core::List<core::Nat>& b,
                                                  const core::Nat& carry);
// addCarry with carry 0, trimmed.
QZBRASTOVIN_EXPORT core::List<core::Nat> add(const core::List<core::Nat>& a,
                                             const core::List<core::Nat>& b);

// a times k plus carry, untrimmed; a non-zero final carry c ends the result with the two
// limbs c mod 2^32 and c div 2^32.
QZBRASTOVIN_EXPORT core::List<core::Nat> mulSmallCarry(const core::List<core::Nat>& a,
                                                       const core::Nat& k, const core::Nat& carry);
// Empty for k = 0, else mulSmallCarry with carry 0, trimmed.
QZBRASTOVIN_EXPORT core::List<core::Nat> mulSmall(const core::List<core::Nat>& a,
                                                  const core::Nat& k);

// n zero limbs followed by the limbs of a.
QZBRASTOVIN_EXPORT core::List<core::Nat> shiftLimbs(const core::Nat& n,
                                                    const core::List<core::Nat>& a);

// One row mulSmall(a, b[j]) shifted by shift + j per limb of b; the rows are summed with add
// from the most significant limb of b down.
QZBRASTOVIN_EXPORT core::List<core::Nat> mulRows(const core::List<core::Nat>& a,
                                                 const core::List<core::Nat>& b,
                                                 const core::Nat& shift);
QZBRASTOVIN_EXPORT core::List<core::Nat> mul(const core::List<core::Nat>& a,
                                             const core::List<core::Nat>& b);

// Short division of digits given most significant first, with an incoming remainder; answers
// the quotient digits (most significant first) and the final remainder. A divisor of 0 gives
// zero digits and accumulates the whole value in the remainder.
QZBRASTOVIN_EXPORT std::pair<core::List<core::Nat>, core::Nat> divSmallMSD(
    const core::List<core::Nat>& digits, const core::Nat& divisor, const core::Nat& remainder);
// Absent for divisor 0; otherwise the trimmed quotient, the remainder and the divisor.
QZBRASTOVIN_EXPORT std::optional<DivReceipt> divSmall(const core::List<core::Nat>& a,
                                                      const core::Nat& divisor);

// Empty for 0, else the two limbs [n mod 2^32, n div 2^32].
QZBRASTOVIN_EXPORT core::List<core::Nat> fromNat(const core::Nat& n);
// The value: the sum of every limb times its weight, whatever the size of the limbs.
QZBRASTOVIN_EXPORT core::Nat toNat(const core::List<core::Nat>& s);
QZBRASTOVIN_EXPORT bool toNatAddCarryEmptyChecks(const core::Nat& carry);

// Whether the first n limbs of a and of b (fewer where a list is shorter) are the same list.
QZBRASTOVIN_EXPORT bool convergenceStable(const core::List<core::Nat>& a,
                                          const core::List<core::Nat>& b, const core::Nat& n);

}  // namespace QZBrastovin::Precision

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Precision(bool builtin);
