#include "core/Int.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "core/NumberDetail.hpp"

namespace core {

namespace {

using detail::ScratchMpz;
__extension__ using Int128 = __int128;

constexpr std::uint64_t kInt64MaxMagnitude = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kInt64MinMagnitude = kInt64MaxMagnitude + 1;

// The int64 of the given sign and magnitude, when there is one.
bool signedWord(bool negative, std::uint64_t magnitude, std::int64_t& word) noexcept {
  if (magnitude > (negative ? kInt64MinMagnitude : kInt64MaxMagnitude)) return false;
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

Int::Int(const Nat& value) {
  if (value.big_ != nullptr) {
    // A big Nat is at least 2^64, outside the int64 range, so the GMP number is shared.
    detail::retain(value.big_);
    big_ = value.big_;
  } else if (value.small_ <= kInt64MaxMagnitude) {
    small_ = static_cast<std::int64_t>(value.small_);
  } else {
    big_ = bigFromWide(Int128{value.small_});
  }
}

Int::Int(const Int& other) noexcept : small_(other.small_), big_(other.big_) {
  detail::retain(big_);
}

Int::Int(Int&& other) noexcept : small_(other.small_), big_(other.big_) {
  other.small_ = 0;
  other.big_ = nullptr;
}

Int& Int::operator=(const Int& other) noexcept {
  detail::retain(other.big_);
  detail::release(big_);
  small_ = other.small_;
  big_ = other.big_;
  return *this;
}

Int& Int::operator=(Int&& other) noexcept {
  if (this != &other) {
    detail::release(big_);
    small_ = other.small_;
    big_ = other.big_;
    other.small_ = 0;
    other.big_ = nullptr;
  }
  return *this;
}

Int::~Int() {
  detail::release(big_);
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

Int operator+(const Int& a, const Int& b) {
  if (a.big_ == nullptr && b.big_ == nullptr) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a.small_, b.small_, &sum)) return Int(sum);
    return Int(bigFromWide(Int128{a.small_} + b.small_));
  }
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_add(result.value, left.value, right.value);
  std::int64_t word;
  if (auto* big = adoptBeyondInt64(result, word)) return Int(big);
  return Int(word);
}

Int operator-(const Int& a, const Int& b) {
  if (a.big_ == nullptr && b.big_ == nullptr) {
    std::int64_t difference;
    if (!__builtin_sub_overflow(a.small_, b.small_, &difference)) return Int(difference);
    return Int(bigFromWide(Int128{a.small_} - b.small_));
  }
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_sub(result.value, left.value, right.value);
  std::int64_t word;
  if (auto* big = adoptBeyondInt64(result, word)) return Int(big);
  return Int(word);
}

Int operator*(const Int& a, const Int& b) {
  if (a.big_ == nullptr && b.big_ == nullptr) {
    std::int64_t product;
    if (!__builtin_mul_overflow(a.small_, b.small_, &product)) return Int(product);
    return Int(bigFromWide(Int128{a.small_} * b.small_));
  }
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_mul(result.value, left.value, right.value);
  std::int64_t word;
  if (auto* big = adoptBeyondInt64(result, word)) return Int(big);
  return Int(word);
}

Int operator-(const Int& a) {
  if (a.big_ == nullptr) {
    if (a.small_ != std::numeric_limits<std::int64_t>::min()) return Int(-a.small_);
    return Int(bigFromWide(-Int128{a.small_}));
  }
  ScratchMpz result;
  mpz_neg(result.value, a.big_->value);
  std::int64_t word;  // -(2^63) comes back inline
  if (auto* big = adoptBeyondInt64(result, word)) return Int(big);
  return Int(word);
}

bool operator==(const Int& a, const Int& b) noexcept {
  if (a.big_ == nullptr || b.big_ == nullptr) return a.big_ == b.big_ && a.small_ == b.small_;
  return a.big_ == b.big_ || mpz_cmp(a.big_->value, b.big_->value) == 0;
}

std::strong_ordering operator<=>(const Int& a, const Int& b) noexcept {
  if (a.big_ == nullptr && b.big_ == nullptr) return a.small_ <=> b.small_;
  // A big value lies outside the int64 range, on the side of its sign.
  if (a.big_ == nullptr) return 0 <=> mpz_sgn(b.big_->value);
  if (b.big_ == nullptr) return mpz_sgn(a.big_->value) <=> 0;
  if (a.big_ == b.big_) return std::strong_ordering::equal;
  return mpz_cmp(a.big_->value, b.big_->value) <=> 0;
}

}  // namespace core
