#pragma once
// Raw exact rationals: a numerator and a denominator exactly as the arithmetic produced
// them, never reduced and never tested for a zero denominator.
#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace QZBrastovin::Foundation::Exact {

// The sign lives in the numerator; a zero denominator is representable (see `valid`).
struct RationalRaw {
  core::Int numerator;
  core::Nat denominator;

  // The record has one constructor: always 0.
  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const RationalRaw& value);
};

// Whether the denominator is other than 0; the numerator is not looked at.
QZBRASTOVIN_EXPORT bool valid(const RationalRaw& r);
QZBRASTOVIN_EXPORT RationalRaw neg(const RationalRaw& r);
// Cross products over the product of the denominators: 1/2 + 1/2 is 4/4.
QZBRASTOVIN_EXPORT RationalRaw addRaw(const RationalRaw& a, const RationalRaw& b);
QZBRASTOVIN_EXPORT RationalRaw mulRaw(const RationalRaw& a, const RationalRaw& b);

// Record printer; the precedence is ignored.
QZBRASTOVIN_EXPORT core::Doc instReprRationalRaw(const RationalRaw& value,
                                                 const core::Nat& precedence);
// Numerators first, then denominators: 1/2 and 2/4 differ.
QZBRASTOVIN_EXPORT bool instBEqRationalRaw(const RationalRaw& a, const RationalRaw& b);

}  // namespace QZBrastovin::Foundation::Exact

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_Exact(
    bool builtin);
