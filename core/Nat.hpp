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

namespace core {

namespace detail {
struct BigNumber;  // reference-counted, immutable mpz_t
}

class Nat {
 public:
  Nat() noexcept = default;
  // Implicit from any built-in integer type; a negative value is a programming error
  // (checked in debug builds).
  template <std::integral T>
  requires(!std::same_as<T, bool>) Nat(T value)
  noexcept;  // NOLINT(google-explicit-constructor)
  Nat(const Nat& other) noexcept;
  Nat(Nat&& other) noexcept;
  Nat& operator=(const Nat& other) noexcept;
  Nat& operator=(Nat&& other) noexcept;
  ~Nat();

  // Decimal digits only, no sign or separators; throws std::invalid_argument otherwise.
  static Nat fromDecimal(std::string_view digits);
  // The value of a non-negative GMP integer (negative is a programming error).
  static Nat fromMpz(mpz_srcptr value);

  std::string toDecimal() const;
  bool isZero() const noexcept { return big_ == nullptr && small_ == 0; }
  // True when the value is below 2^64; word() is then the value.
  bool fitsWord() const noexcept { return big_ == nullptr; }
  std::uint64_t word() const noexcept { return small_; }
  // Sets an initialised mpz_t to the value.
  void toMpz(mpz_ptr out) const;
  // Number of significant bits (0 for zero).
  std::size_t bitLength() const noexcept;

  friend Nat operator+(const Nat& a, const Nat& b);
  // Truncated subtraction: a - b is 0 when b exceeds a.
  friend Nat operator-(const Nat& a, const Nat& b);
  friend Nat operator*(const Nat& a, const Nat& b);
  // Truncating division; a divisor of 0 gives 0 as quotient and the dividend as remainder.
  friend Nat operator/(const Nat& a, const Nat& b);
  friend Nat operator%(const Nat& a, const Nat& b);
  friend Nat operator<<(const Nat& a, std::uint64_t bits);
  friend Nat operator>>(const Nat& a, std::uint64_t bits);
  friend bool operator==(const Nat& a, const Nat& b) noexcept;
  friend std::strong_ordering operator<=>(const Nat& a, const Nat& b) noexcept;

 private:
  friend class Int;
  explicit Nat(detail::BigNumber* big) noexcept : big_(big) {}
  static Nat fromUnsigned(std::uint64_t value) noexcept {
    Nat n;
    n.small_ = value;
    return n;
  }
  static void reportNegative() noexcept;

  std::uint64_t small_ = 0;           // the value when big_ is null
  detail::BigNumber* big_ = nullptr;  // otherwise the value, always 2^64 or more
};

template <std::integral T>
requires(!std::same_as<T, bool>) Nat::Nat(T value)
noexcept {
  if constexpr (std::is_signed_v<T>) {
#ifndef NDEBUG
    if (value < 0) reportNegative();
#endif
  }
  small_ = static_cast<std::uint64_t>(value);
}

}  // namespace core
