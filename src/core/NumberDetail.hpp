#pragma once
// Internals shared by Nat, Int and the limb arithmetic: the 128-bit word, the conversions
// between machine words and GMP integers, and the size of a number's GMP value. Not part of the
// public interface.
#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Mpz.hpp>
#include <QZBrastovin/core/SharedNumber.hpp>

// Extracting a word reads the lowest limb directly, so a limb must hold a whole 64-bit word.
static_assert(GMP_NUMB_BITS == 64, "core numbers expect 64-bit GMP limbs without nails");

namespace QZBrastovin::core::detail {

__extension__ using Uint128 = unsigned __int128;

// An operand of a big-path GMP call: the shared number itself, or a read-only view of an
// inline word, so that neither is copied or allocated.
class MpzOperand {
 public:
  MpzOperand(const SharedNumber& big, std::uint64_t magnitude, bool negative) noexcept
      : limb_(static_cast<mp_limb_t>(magnitude)) {
    if (!big.empty()) {
      value_ = big.value();
    } else {
      const mp_size_t size = magnitude == 0 ? 0 : 1;
      value_ = mpz_roinit_n(&view_, &limb_, negative ? -size : size);
    }
  }
  MpzOperand(const MpzOperand&) = delete;
  MpzOperand& operator=(const MpzOperand&) = delete;
  mpz_srcptr get() const noexcept { return value_; }

 private:
  mp_limb_t limb_;
  __mpz_struct view_{};
  mpz_srcptr value_ = nullptr;
};

// The limbs GMP sets aside for a result, checked with requireGmpLimbs before the call: a sum
// or difference takes one limb more than its larger operand, a product as many as its two
// operands together, a quotient or remainder no more than the dividend.
using LimbsNeeded = std::size_t (*)(mpz_srcptr, mpz_srcptr);
inline std::size_t sumLimbs(mpz_srcptr a, mpz_srcptr b) {
  return std::max(mpz_size(a), mpz_size(b)) + 1;
}
inline std::size_t productLimbs(mpz_srcptr a, mpz_srcptr b) {
  return mpz_size(a) + mpz_size(b);
}
inline std::size_t divisionLimbs(mpz_srcptr a, mpz_srcptr) {
  return mpz_size(a);
}

inline void setWord(mpz_ptr out, std::uint64_t word) {
  if constexpr (sizeof(unsigned long) >= sizeof word) {
    mpz_set_ui(out, static_cast<unsigned long>(word));
  } else {
    mpz_import(out, 1, -1, sizeof word, 0, 0, &word);
  }
}

// Sets out to the value of a 128-bit magnitude with the given sign.
inline void setWide(mpz_ptr out, Uint128 magnitude, bool negative) {
  const std::uint64_t words[2] = {static_cast<std::uint64_t>(magnitude),
                                  static_cast<std::uint64_t>(magnitude >> 64)};
  mpz_import(out, 2, -1, sizeof words[0], 0, 0, words);
  if (negative) mpz_neg(out, out);
}

// The lowest 64 bits of the magnitude.
inline std::uint64_t lowWord(mpz_srcptr value) noexcept {
  return static_cast<std::uint64_t>(mpz_getlimbn(value, 0));
}

inline bool magnitudeFitsWord(mpz_srcptr value) noexcept {
  return mpz_size(value) <= 1;
}

// What the library reads of a number's representation without a call.
struct NumberAccess {
  // The GMP limbs of a value beyond the int64 range, 0 for a value held inline: read in the
  // number, where the public interface has only copies of it (the magnitude of a negative value).
  static std::size_t limbs(const Int& value) noexcept {
    return value.big_.empty() ? 0 : mpz_size(value.big_.value());
  }
};

// Reads a non-empty run of decimal digits: into `word` when the value is below 2^64 (returns
// true), otherwise into `big` (returns false). Throws std::invalid_argument, naming `what`,
// on empty text or any character that is not a digit; the message quotes that character and
// `wholeText` with the text printer's escapes.
bool parseDigits(std::string_view digits, std::string_view what, std::string_view wholeText,
                 std::uint64_t& word, Mpz& big);

// Decimal text of a GMP number.
std::string mpzToDecimal(mpz_srcptr value);

}  // namespace QZBrastovin::core::detail
