#pragma once
// An owned GMP integer, and the size limit of GMP's integers. Public, because the members of
// Nat and Int that trade values with GMP (fromMpz, toMpz, Mpz::of) take and give it: a caller
// may rely on Mpz owning exactly one initialised mpz_t for its lifetime (copy deep, move by
// swap, get() for GMP's functions) and on requireGmpLimbs throwing std::length_error past
// GMP's limit. It is in namespace detail because callers need it only at that boundary.
#include <gmp.h>

#include <climits>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace QZBrastovin::core::detail {

// A GMP integer that is initialised (to 0) on construction and cleared on destruction, so
// that no exception can leak its limbs.
class Mpz {
 public:
  Mpz() { mpz_init(value_); }
  Mpz(const Mpz& other) { mpz_init_set(value_, other.value_); }
  Mpz(Mpz&& other) noexcept : Mpz() { mpz_swap(value_, other.value_); }
  Mpz& operator=(const Mpz& other) {
    mpz_set(value_, other.value_);
    return *this;
  }
  Mpz& operator=(Mpz&& other) noexcept {
    mpz_swap(value_, other.value_);
    return *this;
  }
  ~Mpz() { mpz_clear(value_); }

  // The value of a core number (a Nat or an Int).
  template <class Number>
  static Mpz of(const Number& number) {
    Mpz result;
    number.toMpz(result.get());
    return result;
  }

  mpz_ptr get() noexcept { return value_; }
  mpz_srcptr get() const noexcept { return value_; }

 private:
  mpz_t value_;
};

// GMP keeps an integer's limb count in an int and aborts the process when a result needs
// more; this says so beforehand with std::length_error instead.
inline void requireGmpLimbs(std::size_t limbs) {
  if (limbs > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("number too large for GMP");
  }
}

}  // namespace QZBrastovin::core::detail
