#include "core/Int.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "core/NumberDetail.hpp"

namespace core {

namespace {

using detail::MpzOperand;
using detail::ScratchMpz;
__extension__ using Int128 = __int128;

constexpr std::uint64_t kInt64MinMagnitude = std::uint64_t{1} << 63;

// The int64 of the given sign and magnitude, when there is one.
bool signedWord(bool negative, std::uint64_t magnitude, std::int64_t& word) noexcept {
  if (magnitude > (negative ? kInt64MinMagnitude : kInt64MinMagnitude - 1)) return false;
  // Two's complement wrap-around gives -magnitude, including -2^63.
  word = static_cast<std::int64_t>(negative ? std::uint64_t{0} - magnitude : magnitude);
  return true;
}

std::uint64_t wordMagnitude(std::int64_t word) noexcept {
  const auto bits = static_cast<std::uint64_t>(word);
  return word < 0 ? std::uint64_t{0} - bits : bits;
}

// Results that may have come back into the int64 range are held inline: either sets `word`
// and returns null, or hands the scratch value to a new BigNumber.
detail::BigNumber* adoptBeyondInt64(ScratchMpz& scratch, std::int64_t& word) {
  if (detail::magnitudeFitsWord(scratch.value) &&
      signedWord(mpz_sgn(scratch.value) < 0, detail::lowWord(scratch.value), word)) {
    return nullptr;
  }
  return detail::adopt(scratch);
}

// A value known to lie outside the int64 range, from a 128-bit intermediate.
detail::BigNumber* bigFromWide(Int128 value) {
  ScratchMpz scratch;
  const bool negative = value < 0;
  const auto bits = static_cast<detail::Uint128>(value);
  detail::setWide(scratch.value, negative ? detail::Uint128{0} - bits : bits, negative);
  return detail::adopt(scratch);
}

}  // namespace

detail::BigNumber* Int::bigFromNat(const Nat& value) {
  if (value.big_ == nullptr) return bigFromWide(Int128{value.small_});
  // A big Nat is at least 2^64, outside the int64 range, so the GMP number is shared.
  detail::retain(value.big_);
  return value.big_;
}

Int& Int::assignShared(const Int& other) noexcept {
  detail::retain(other.big_);  // first, so that self-assignment keeps the number alive
  detail::release(big_);
  small_ = other.small_;
  big_ = other.big_;
  return *this;
}

Int Int::fromDecimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  std::uint64_t magnitude = 0;
  ScratchMpz big;
  if (detail::parseDigits(digits, "Int::fromDecimal", text, magnitude, big)) {
    std::int64_t word;
    if (signedWord(negative, magnitude, word)) return Int(word);
    detail::setWord(big.value, magnitude);
  }
  if (negative) mpz_neg(big.value, big.value);
  return Int(detail::adopt(big));
}

Int Int::fromMpz(mpz_srcptr value) {
  std::int64_t word;
  if (detail::magnitudeFitsWord(value) &&
      signedWord(mpz_sgn(value) < 0, detail::lowWord(value), word)) {
    return Int(word);
  }
  auto* big = new detail::BigNumber;
  mpz_init_set(big->value, value);
  return Int(big);
}

std::string Int::toDecimal() const {
  if (big_ != nullptr) return detail::mpzToDecimal(big_->value);
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, small_).ptr;
  return std::string(buffer, end);
}

bool Int::isNegative() const noexcept {
  return big_ != nullptr ? mpz_sgn(big_->value) < 0 : small_ < 0;
}

Nat Int::magnitude() const {
  if (big_ == nullptr) return Nat::fromUnsigned(wordMagnitude(small_));
  if (detail::magnitudeFitsWord(big_->value))
    return Nat::fromUnsigned(detail::lowWord(big_->value));
  if (mpz_sgn(big_->value) > 0) {
    // At least 2^64, so the same GMP number serves the Nat.
    detail::retain(big_);
    return Nat(big_);
  }
  auto* big = new detail::BigNumber;
  mpz_init(big->value);
  mpz_abs(big->value, big_->value);
  return Nat(big);
}

void Int::toMpz(mpz_ptr out) const {
  if (big_ != nullptr) {
    mpz_set(out, big_->value);
  } else {
    detail::setWide(out, wordMagnitude(small_), small_ < 0);
  }
}

Int Int::applyBeyondWord(const Int& a, const Int& b,
                         void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
  const MpzOperand left(a.big_, wordMagnitude(a.small_), a.small_ < 0);
  const MpzOperand right(b.big_, wordMagnitude(b.small_), b.small_ < 0);
  ScratchMpz result;
  operation(result.value, left.get(), right.get());
  std::int64_t word;
  if (auto* big = adoptBeyondInt64(result, word)) return Int(big);
  return Int(word);
}

Int Int::addBeyondWord(const Int& a, const Int& b) {
  if (bothWords(a, b)) return Int(bigFromWide(Int128{a.small_} + b.small_));
  return applyBeyondWord(a, b, mpz_add);
}

Int Int::subtractBeyondWord(const Int& a, const Int& b) {
  if (bothWords(a, b)) return Int(bigFromWide(Int128{a.small_} - b.small_));
  return applyBeyondWord(a, b, mpz_sub);
}

Int Int::multiplyBeyondWord(const Int& a, const Int& b) {
  if (bothWords(a, b)) return Int(bigFromWide(Int128{a.small_} * b.small_));
  return applyBeyondWord(a, b, mpz_mul);
}

Int Int::negateBeyondWord(const Int& a) {
  if (a.big_ == nullptr) return Int(bigFromWide(-Int128{a.small_}));  // -INT64_MIN
  ScratchMpz result;
  mpz_neg(result.value, a.big_->value);
  std::int64_t word;  // -(2^63) comes back inline
  if (auto* big = adoptBeyondInt64(result, word)) return Int(big);
  return Int(word);
}

int Int::compareBig(const Int& a, const Int& b) noexcept {
  // A big value lies outside the int64 range, on the side of its sign.
  if (a.big_ == nullptr) return -mpz_sgn(b.big_->value);
  if (b.big_ == nullptr) return mpz_sgn(a.big_->value);
  if (a.big_ == b.big_) return 0;
  return mpz_cmp(a.big_->value, b.big_->value);
}

}  // namespace core
