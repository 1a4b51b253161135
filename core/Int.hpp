#pragma once
// Unbounded signed integer. Values in the int64 range are held inline (no heap, no GMP call);
// others live in an immutable GMP number shared between copies.
#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/Nat.hpp"

namespace core {

class Int {
 public:
  Int() noexcept = default;
  template <std::signed_integral T>
  Int(T value) noexcept : small_(static_cast<std::int64_t>(value)) {}  // NOLINT
  Int(const Nat& value) {                                              // NOLINT
    if (value.big_ == nullptr && value.small_ <= kInt64MaxMagnitude) {
      small_ = static_cast<std::int64_t>(value.small_);
    } else {
      big_ = bigFromNat(value);
    }
  }
  Int(const Int& other) noexcept : small_(other.small_), big_(other.big_) {
    if (big_ != nullptr) Nat::retainBig(big_);
  }
  Int(Int&& other) noexcept : small_(other.small_), big_(other.big_) {
    other.small_ = 0;
    other.big_ = nullptr;
  }
  Int& operator=(const Int& other) noexcept {
    if (big_ != nullptr || other.big_ != nullptr) return assignShared(other);
    small_ = other.small_;
    return *this;
  }
  Int& operator=(Int&& other) noexcept {
    if (this != &other) {
      if (big_ != nullptr) Nat::releaseBig(big_);
      small_ = other.small_;
      big_ = other.big_;
      other.small_ = 0;
      other.big_ = nullptr;
    }
    return *this;
  }
  ~Int() {
    if (big_ != nullptr) Nat::releaseBig(big_);
  }

  // Decimal digits with an optional leading '-'; throws std::invalid_argument otherwise.
  static Int fromDecimal(std::string_view text);
  static Int fromMpz(mpz_srcptr value);

  std::string toDecimal() const;
  bool isNegative() const noexcept;
  bool isZero() const noexcept { return big_ == nullptr && small_ == 0; }
  // True when the value is in the int64 range; word() is then the value.
  bool fitsWord() const noexcept { return big_ == nullptr; }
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
    if (a.big_ == nullptr && a.small_ != std::numeric_limits<std::int64_t>::min()) {
      return Int(-a.small_);
    }
    return negateBeyondWord(a);
  }
  friend bool operator==(const Int& a, const Int& b) noexcept {
    if (a.big_ == nullptr || b.big_ == nullptr) return a.big_ == b.big_ && a.small_ == b.small_;
    return a.big_ == b.big_ || compareBig(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const Int& a, const Int& b) noexcept {
    if (bothWords(a, b)) return a.small_ <=> b.small_;
    return compareBig(a, b) <=> 0;
  }

 private:
  explicit Int(detail::BigNumber* big) noexcept : big_(big) {}
  static constexpr std::uint64_t kInt64MaxMagnitude = std::numeric_limits<std::int64_t>::max();
  static bool bothWords(const Int& a, const Int& b) noexcept {
    return a.big_ == nullptr && b.big_ == nullptr;
  }

  // Out-of-line paths for shared GMP numbers and for results beyond the int64 range.
  static detail::BigNumber* bigFromNat(const Nat& value);
  Int& assignShared(const Int& other) noexcept;
  // A GMP operation on two values; the result comes back inline when it fits the word.
  static Int applyBeyondWord(const Int& a, const Int& b,
                             void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr));
  static Int addBeyondWord(const Int& a, const Int& b);
  static Int subtractBeyondWord(const Int& a, const Int& b);
  static Int multiplyBeyondWord(const Int& a, const Int& b);
  static Int negateBeyondWord(const Int& a);
  // Sign of a - b when at least one of them is big.
  static int compareBig(const Int& a, const Int& b) noexcept;

  std::int64_t small_ = 0;            // the value when big_ is null
  detail::BigNumber* big_ = nullptr;  // otherwise the value, always outside the int64 range
};

}  // namespace core
