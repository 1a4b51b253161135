#pragma once
// Unbounded natural number. Values below 2^64 are held inline (no heap, no GMP call);
// larger values live in an immutable GMP number shared between copies.
#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/SharedNumber.hpp>

namespace QZBrastovin::core {

class QZBRASTOVIN_EXPORT Nat {
 public:
  Nat() noexcept = default;
  // Implicit from any built-in integer type, 128-bit ones included where the compiler counts
  // them as integral; a negative value throws std::invalid_argument.
  template <std::integral T>
  requires(!std::same_as<T, bool>) Nat(T value)
  noexcept(std::is_unsigned_v<T> &&
           sizeof(T) <= sizeof(std::uint64_t));  // NOLINT(google-explicit-constructor)
  Nat(const Nat& other) noexcept = default;
  // A moved-from value is 0.
  Nat(Nat&& other) noexcept : small_(other.small_), big_(std::move(other.big_)) {
    other.small_ = 0;
  }
  Nat& operator=(const Nat& other) noexcept = default;
  Nat& operator=(Nat&& other) noexcept {
    small_ = other.small_;
    big_ = std::move(other.big_);
    if (this != &other) other.small_ = 0;
    return *this;
  }
  ~Nat() = default;

  // Decimal digits only, no sign or separators; throws std::invalid_argument otherwise.
  static Nat fromDecimal(std::string_view digits);
  // The value of a non-negative GMP integer; a negative one throws std::invalid_argument.
  static Nat fromMpz(mpz_srcptr value);
  // The same, taking the integer over instead of copying it.
  static Nat fromMpz(detail::Mpz&& value);
  // The value held by a shared GMP integer, sharing it when the value is 2^64 or more; a
  // negative one throws std::invalid_argument. With shared(), this lets the core's numbers
  // pass a large value between them without copying it.
  static Nat fromShared(detail::SharedNumber number);
  // The shared GMP integer of a value of 2^64 or more; empty below.
  const detail::SharedNumber& shared() const noexcept { return big_; }

  std::string toDecimal() const;
  bool isZero() const noexcept { return big_.empty() && small_ == 0; }
  // True when the value is below 2^64; word() is then the value.
  bool fitsWord() const noexcept { return big_.empty(); }
  std::uint64_t word() const noexcept { return small_; }
  // Sets an initialised mpz_t to the value.
  void toMpz(mpz_ptr out) const;
  // Number of significant bits (0 for zero).
  std::size_t bitLength() const noexcept;

  // The word cases are inline; anything beyond the word (or overflowing it) goes to GMP.
  friend Nat operator+(const Nat& a, const Nat& b) {
    std::uint64_t sum;
    if (bothWords(a, b) && !__builtin_add_overflow(a.small_, b.small_, &sum)) {
      return fromUnsigned(sum);
    }
    return addBeyondWord(a, b);
  }
  // Truncated subtraction: a - b is 0 when b exceeds a.
  friend Nat operator-(const Nat& a, const Nat& b) {
    if (bothWords(a, b)) return fromUnsigned(a.small_ > b.small_ ? a.small_ - b.small_ : 0);
    return subtractBeyondWord(a, b);
  }
  friend Nat operator*(const Nat& a, const Nat& b) {
    std::uint64_t product;
    if (bothWords(a, b) && !__builtin_mul_overflow(a.small_, b.small_, &product)) {
      return fromUnsigned(product);
    }
    return multiplyBeyondWord(a, b);
  }
  // Truncating division; a divisor of 0 gives 0 as quotient and the dividend as remainder.
  friend Nat operator/(const Nat& a, const Nat& b) {
    if (bothWords(a, b)) return fromUnsigned(b.small_ == 0 ? 0 : a.small_ / b.small_);
    return divideBeyondWord(a, b);
  }
  friend Nat operator%(const Nat& a, const Nat& b) {
    if (bothWords(a, b)) return fromUnsigned(b.small_ == 0 ? a.small_ : a.small_ % b.small_);
    return remainderBeyondWord(a, b);
  }
  friend Nat operator<<(const Nat& a, std::uint64_t bits) {
    if (a.big_.empty() && (a.small_ == 0 || (bits < 64 && (a.small_ >> (63 - bits) >> 1) == 0))) {
      return fromUnsigned(a.small_ << (bits & 63));
    }
    return shiftLeftBeyondWord(a, bits);
  }
  friend Nat operator>>(const Nat& a, std::uint64_t bits) {
    if (a.big_.empty()) return fromUnsigned(bits >= 64 ? 0 : a.small_ >> bits);
    return shiftRightBeyondWord(a, bits);
  }
  friend bool operator==(const Nat& a, const Nat& b) noexcept {
    if (a.big_.empty() || b.big_.empty()) return a.big_.sameAs(b.big_) && a.small_ == b.small_;
    return compareBig(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const Nat& a, const Nat& b) noexcept {
    if (bothWords(a, b)) return a.small_ <=> b.small_;
    // A big value is always 2^64 or more, so it exceeds every inline one.
    if (a.big_.empty()) return std::strong_ordering::less;
    if (b.big_.empty()) return std::strong_ordering::greater;
    return compareBig(a, b) <=> 0;
  }

 private:
  explicit Nat(detail::SharedNumber big) noexcept : big_(std::move(big)) {}
  static Nat fromUnsigned(std::uint64_t value) noexcept {
    Nat n;
    n.small_ = value;
    return n;
  }
  [[noreturn]] static void throwNegative();
  // The GMP number of high * 2^64 + low, for a high word other than 0.
  static detail::SharedNumber bigFromWords(std::uint64_t low, std::uint64_t high);
  static bool bothWords(const Nat& a, const Nat& b) noexcept {
    return a.big_.empty() && b.big_.empty();
  }

  // Out-of-line paths for results beyond the word.
  // A GMP operation on two values; the result comes back inline when it fits the word.
  static Nat applyBeyondWord(const Nat& a, const Nat& b,
                             void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr),
                             std::size_t (*limbsNeeded)(mpz_srcptr, mpz_srcptr));
  static Nat addBeyondWord(const Nat& a, const Nat& b);
  static Nat subtractBeyondWord(const Nat& a, const Nat& b);
  static Nat multiplyBeyondWord(const Nat& a, const Nat& b);
  static Nat divideBeyondWord(const Nat& a, const Nat& b);
  static Nat remainderBeyondWord(const Nat& a, const Nat& b);
  static Nat shiftLeftBeyondWord(const Nat& a, std::uint64_t bits);
  static Nat shiftRightBeyondWord(const Nat& a, std::uint64_t bits);
  // Sign of a - b for two big values.
  static int compareBig(const Nat& a, const Nat& b) noexcept;

  std::uint64_t small_ = 0;   // the value when big_ is empty
  detail::SharedNumber big_;  // otherwise the value, always 2^64 or more
};

template <std::integral T>
requires(!std::same_as<T, bool>) Nat::Nat(T value)
noexcept(std::is_unsigned_v<T> && sizeof(T) <= sizeof(std::uint64_t)) {
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) throwNegative();
  }
  if constexpr (sizeof(T) > sizeof(std::uint64_t)) {
    // A 128-bit value: inline when its high word is 0, GMP otherwise.
    static_assert(sizeof(T) <= 2 * sizeof(std::uint64_t));
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
      big_ = bigFromWords(static_cast<std::uint64_t>(value), high);
      return;
    }
  }
  small_ = static_cast<std::uint64_t>(value);
}

}  // namespace QZBrastovin::core
