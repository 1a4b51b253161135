#pragma once
// Unbounded signed integer. Values in the int64 range are held inline (no heap, no GMP call);
// others live in an immutable GMP number shared between copies.
#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Nat.hpp"

namespace core {

class Int {
 public:
  Int() noexcept = default;
  template <std::signed_integral T>
  Int(T value) noexcept : small_(static_cast<std::int64_t>(value)) {}  // NOLINT
  Int(const Nat& value);                                               // NOLINT
  Int(const Int& other) noexcept;
  Int(Int&& other) noexcept;
  Int& operator=(const Int& other) noexcept;
  Int& operator=(Int&& other) noexcept;
  ~Int();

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

  friend Int operator+(const Int& a, const Int& b);
  friend Int operator-(const Int& a, const Int& b);
  friend Int operator*(const Int& a, const Int& b);
  friend Int operator-(const Int& a);
  friend bool operator==(const Int& a, const Int& b) noexcept;
  friend std::strong_ordering operator<=>(const Int& a, const Int& b) noexcept;

 private:
  explicit Int(detail::BigNumber* big) noexcept : big_(big) {}

  std::int64_t small_ = 0;            // the value when big_ is null
  detail::BigNumber* big_ = nullptr;  // otherwise the value, always outside the int64 range
};

}  // namespace core
