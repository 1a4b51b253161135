/*
 * Signed integers of any size. Each value is held either as an inline int64 or as a shared GMP
 * number, and the GMP form is kept only for values outside the int64 range. Every function that
 * builds a result from GMP passes it through fromMpz, which moves values that fit back inline.
 * compareBig relies on this rule. The beyond-word paths work in 128 bits when both operands are
 * inline; otherwise they call GMP on read-only views of the operands, after checking the limbs the
 * result will need.
 */
#include <QZBrastovin/core/Int.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "NumberDetail.hpp"

namespace QZBrastovin::core {

namespace {

using detail::Mpz;
using detail::MpzOperand;
using detail::SharedNumber;
// A 128-bit intermediate holds any sum, difference or product of two int64 values. The extreme
// case, INT64_MIN times INT64_MIN, is 2^126.
__extension__ using Int128 = __int128;

constexpr std::uint64_t kInt64MinMagnitude = std::uint64_t{1} << 63;

// The int64 of the given sign and magnitude, when there is one.
bool signedWord(bool negative, std::uint64_t magnitude, std::int64_t& word) noexcept {
  // A negative value may have a magnitude up to 2^63, which is INT64_MIN. A positive value stops
  // at 2^63 - 1, so a positive 2^63 is refused.
  if (magnitude > (negative ? kInt64MinMagnitude : kInt64MinMagnitude - 1)) return false;
  // Two's complement wrap-around gives -magnitude, including -2^63.
  word = static_cast<std::int64_t>(negative ? std::uint64_t{0} - magnitude : magnitude);
  return true;
}

// The negation is done on the unsigned bits, so INT64_MIN gives 2^63 without signed overflow.
std::uint64_t wordMagnitude(std::int64_t word) noexcept {
  const auto bits = static_cast<std::uint64_t>(word);
  return word < 0 ? std::uint64_t{0} - bits : bits;
}

// A value known to lie outside the int64 range, from a 128-bit intermediate.
SharedNumber bigFromWide(Int128 value) {
  // The magnitude is taken by unsigned negation, and setWide puts the sign back. The scratch
  // number is then adopted by the shared number.
  Mpz scratch;
  const bool negative = value < 0;
  const auto bits = static_cast<detail::Uint128>(value);
  detail::setWide(scratch.get(), negative ? detail::Uint128{0} - bits : bits, negative);
  return SharedNumber::adopt(scratch);
}

}  // namespace

SharedNumber Int::bigFromNat(const Nat& value) {
  if (value.fitsWord()) return bigFromWide(Int128{value.word()});
  // A big Nat is at least 2^64, outside the int64 range, so the GMP number is shared.
  return value.shared();
}

// The unsigned 128-bit value is reinterpreted as signed, so the top bit of high gives the sign.
// For example, high with all bits set and low 0 gives -2^64.
SharedNumber Int::bigFromWords(std::uint64_t low, std::uint64_t high) {
  return bigFromWide(static_cast<Int128>(detail::Uint128{high} << 64 | low));
}

Int Int::fromMpz(Mpz&& value) {
  std::int64_t word;
  // Only a one-limb magnitude is tested, because lowWord reads limb 0 alone. This returns -2^63
  // inline but keeps 2^63 in GMP.
  if (detail::magnitudeFitsWord(value.get()) &&
      signedWord(mpz_sgn(value.get()) < 0, detail::lowWord(value.get()), word)) {
    return Int(word);
  }
  return Int(SharedNumber::adopt(value));
}

Int Int::fromDecimal(std::string_view text) {
  // Only '-' is taken as a sign. A '+' reaches parseDigits as a non-digit and throws, and a lone
  // "-" throws for having no digits.
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  std::uint64_t magnitude = 0;
  Mpz big;
  if (detail::parseDigits(digits, "Int::fromDecimal", text, magnitude, big)) {
    std::int64_t word;
    if (signedWord(negative, magnitude, word)) return Int(word);
    // A magnitude below 2^64 that has no int64 form, such as "9223372036854775808", goes into big
    // here. When parseDigits returns false, big already holds the magnitude.
    detail::setWord(big.get(), magnitude);
  }
  if (negative) mpz_neg(big.get(), big.get());
  return Int(SharedNumber::adopt(big));
}

Int Int::fromMpz(mpz_srcptr value) {
  std::int64_t word;
  if (detail::magnitudeFitsWord(value) &&
      signedWord(mpz_sgn(value) < 0, detail::lowWord(value), word)) {
    return Int(word);
  }
  Mpz copy;
  mpz_set(copy.get(), value);
  return Int(SharedNumber::adopt(copy));
}

std::string Int::toDecimal() const {
  if (!big_.empty()) return detail::mpzToDecimal(big_.value());
  // 24 bytes hold the 19 digits and sign of any int64.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, small_).ptr;
  return std::string(buffer, end);
}

bool Int::isNegative() const noexcept {
  return !big_.empty() ? mpz_sgn(big_.value()) < 0 : small_ < 0;
}

Nat Int::magnitude() const {
  if (big_.empty()) return Nat(wordMagnitude(small_));
  // A big value can still have a one-limb magnitude, for example 2^63, so its Nat is inline. A
  // positive multi-limb value shares its number, and a negative one needs a copy made by mpz_abs.
  if (detail::magnitudeFitsWord(big_.value())) return Nat(detail::lowWord(big_.value()));
  if (mpz_sgn(big_.value()) > 0) return Nat::fromShared(big_);  // 2^64 or more: shared
  Mpz absolute;
  mpz_abs(absolute.get(), big_.value());
  return Nat::fromMpz(std::move(absolute));
}

void Int::toMpz(mpz_ptr out) const {
  if (!big_.empty()) {
    mpz_set(out, big_.value());
  } else {
    detail::setWide(out, wordMagnitude(small_), small_ < 0);
  }
}

// The limb check comes before GMP allocates anything. fromMpz then moves the result back inline
// when it falls back inside the int64 range, which can happen even when both operands are big.
Int Int::applyBeyondWord(const Int& a, const Int& b,
                         void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr),
                         detail::LimbsNeeded limbsNeeded) {
  const MpzOperand left(a.big_, wordMagnitude(a.small_), a.small_ < 0);
  const MpzOperand right(b.big_, wordMagnitude(b.small_), b.small_ < 0);
  detail::requireGmpLimbs(limbsNeeded(left.get(), right.get()));
  Mpz result;
  operation(result.get(), left.get(), right.get());
  return fromMpz(std::move(result));
}

Int Int::addBeyondWord(const Int& a, const Int& b) {
  if (bothWords(a, b)) return Int(bigFromWide(Int128{a.small_} + b.small_));
  return applyBeyondWord(a, b, mpz_add, detail::sumLimbs);
}

Int Int::subtractBeyondWord(const Int& a, const Int& b) {
  if (bothWords(a, b)) return Int(bigFromWide(Int128{a.small_} - b.small_));
  return applyBeyondWord(a, b, mpz_sub, detail::sumLimbs);
}

Int Int::multiplyBeyondWord(const Int& a, const Int& b) {
  if (bothWords(a, b)) return Int(bigFromWide(Int128{a.small_} * b.small_));
  return applyBeyondWord(a, b, mpz_mul, detail::productLimbs);
}

Int Int::negateBeyondWord(const Int& a) {
  if (a.big_.empty()) return Int(bigFromWide(-Int128{a.small_}));  // -INT64_MIN
  Mpz result;
  mpz_neg(result.get(), a.big_.value());
  return fromMpz(std::move(result));  // -(2^63) comes back inline
}

// At least one operand must be big. When a is inline and b is positive and big, the answer is -1:
// b lies above the whole int64 range.
int Int::compareBig(const Int& a, const Int& b) noexcept {
  // A big value lies outside the int64 range, on the side of its sign.
  if (a.big_.empty()) return -mpz_sgn(b.big_.value());
  if (b.big_.empty()) return mpz_sgn(a.big_.value());
  // Two handles that share one number are equal without calling mpz_cmp.
  if (a.big_.sameAs(b.big_)) return 0;
  return mpz_cmp(a.big_.value(), b.big_.value());
}

}  // namespace QZBrastovin::core
