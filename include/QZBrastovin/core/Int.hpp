#pragma once
// Unbounded signed integer. Values in the int64 range are held inline (no heap, no GMP call);
// others live in an immutable GMP number shared between copies.
#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace QZBrastovin::core {

namespace detail {
struct NumberAccess;  // the library's own reading of a number's representation
}  // namespace detail

class QZBRASTOVIN_EXPORT Int {
 public:
  Int() noexcept = default;
  // Implicit from any signed built-in integer type, 128-bit ones included where the compiler
  // counts them as integral.
  template <std::signed_integral T>
  Int(T value) noexcept(sizeof(T) <= sizeof(std::int64_t)) {  // NOLINT
    if constexpr (sizeof(T) > sizeof(std::int64_t)) {
      // A 128-bit value: inline when it lies in the int64 range, GMP otherwise.
      static_assert(sizeof(T) <= 2 * sizeof(std::uint64_t));
      if (value < std::numeric_limits<std::int64_t>::min() ||
          value > std::numeric_limits<std::int64_t>::max()) {
        big_ = bigFromWords(static_cast<std::uint64_t>(value),
                            static_cast<std::uint64_t>(value >> 64));
        return;
      }
    }
    small_ = static_cast<std::int64_t>(value);
  }
  Int(const Nat& value) {  // NOLINT
    if (value.fitsWord() && value.word() <= kInt64MaxMagnitude) {
      small_ = static_cast<std::int64_t>(value.word());
    } else {
      big_ = bigFromNat(value);
    }
  }
  Int(const Int& other) noexcept = default;
  // A moved-from value is 0.
  Int(Int&& other) noexcept : small_(other.small_), big_(std::move(other.big_)) {
    other.small_ = 0;
  }
  Int& operator=(const Int& other) noexcept = default;
  Int& operator=(Int&& other) noexcept {
    small_ = other.small_;
    big_ = std::move(other.big_);
    if (this != &other) other.small_ = 0;
    return *this;
  }
  ~Int() = default;

  // Decimal digits with an optional leading '-'; throws std::invalid_argument otherwise.
  static Int fromDecimal(std::string_view text);
  static Int fromMpz(mpz_srcptr value);
  // The same, taking the integer over instead of copying it.
  static Int fromMpz(detail::Mpz&& value);

  std::string toDecimal() const;
  bool isNegative() const noexcept;
  bool isZero() const noexcept { return big_.empty() && small_ == 0; }
  // True when the value is in the int64 range; word() is then the value.
  bool fitsWord() const noexcept { return big_.empty(); }
  std::int64_t word() const noexcept { return small_; }
  // The absolute value.
  Nat magnitude() const;
  void toMpz(mpz_ptr out) const;

  // The int64 cases are inline; anything beyond the range (or overflowing it) goes to GMP.
  friend Int operator+(const Int& a, const Int& b) {
    std::int64_t sum;
    if (bothWords(a, b) && !__builtin_add_overflow(a.small_, b.small_, &sum)) return Int(sum);
    return addBeyondWord(a, b);
  }
  friend Int operator-(const Int& a, const Int& b) {
    std::int64_t difference;
    if (bothWords(a, b) && !__builtin_sub_overflow(a.small_, b.small_, &difference)) {
      return Int(difference);
    }
    return subtractBeyondWord(a, b);
  }
  friend Int operator*(const Int& a, const Int& b) {
    std::int64_t product;
    if (bothWords(a, b) && !__builtin_mul_overflow(a.small_, b.small_, &product)) {
      return Int(product);
    }
    return multiplyBeyondWord(a, b);
  }
  friend Int operator-(const Int& a) {
    if (a.big_.empty() && a.small_ != std::numeric_limits<std::int64_t>::min()) {
      return Int(-a.small_);
    }
    return negateBeyondWord(a);
  }
  friend bool operator==(const Int& a, const Int& b) noexcept {
    if (a.big_.empty() || b.big_.empty()) return a.big_.sameAs(b.big_) && a.small_ == b.small_;
    return compareBig(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const Int& a, const Int& b) noexcept {
    if (bothWords(a, b)) return a.small_ <=> b.small_;
    return compareBig(a, b) <=> 0;
  }

 private:
  friend struct detail::NumberAccess;
  explicit Int(detail::SharedNumber big) noexcept : big_(std::move(big)) {}
  static constexpr std::uint64_t kInt64MaxMagnitude = std::numeric_limits<std::int64_t>::max();
  static bool bothWords(const Int& a, const Int& b) noexcept {
    return a.big_.empty() && b.big_.empty();
  }

  // Out-of-line paths for results beyond the int64 range.
  static detail::SharedNumber bigFromNat(const Nat& value);
  // The GMP number of the two's complement 128-bit value high * 2^64 + low.
  static detail::SharedNumber bigFromWords(std::uint64_t low, std::uint64_t high);
  // A GMP operation on two values; the result comes back inline when it fits the word.
  static Int applyBeyondWord(const Int& a, const Int& b,
                             void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr),
                             std::size_t (*limbsNeeded)(mpz_srcptr, mpz_srcptr));
  static Int addBeyondWord(const Int& a, const Int& b);
  static Int subtractBeyondWord(const Int& a, const Int& b);
  static Int multiplyBeyondWord(const Int& a, const Int& b);
  static Int negateBeyondWord(const Int& a);
  // Sign of a - b when at least one of them is big.
  static int compareBig(const Int& a, const Int& b) noexcept;

  std::int64_t small_ = 0;    // the value when big_ is empty
  detail::SharedNumber big_;  // otherwise the value, always outside the int64 range
};

}  // namespace QZBrastovin::core
