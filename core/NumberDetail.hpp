#pragma once
// Internals shared by Nat and Int: the shared big representation and the conversions between
// machine words and GMP numbers. Only core/Nat.cpp and core/Int.cpp include this.
#include <gmp.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Extracting a word reads the lowest limb directly, so a limb must hold a whole 64-bit word.
static_assert(GMP_NUMB_BITS == 64, "core numbers expect 64-bit GMP limbs without nails");

namespace core::detail {

__extension__ using Uint128 = unsigned __int128;

// An immutable GMP number shared by every copy of a big value. The count is atomic so that
// constants built once can be copied from any thread.
struct BigNumber {
  std::atomic<std::size_t> references{1};
  mpz_t value;
};

inline void retain(BigNumber* big) noexcept {
  if (big != nullptr) big->references.fetch_add(1, std::memory_order_relaxed);
}

inline void release(BigNumber* big) noexcept {
  if (big != nullptr && big->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    mpz_clear(big->value);
    delete big;
  }
}

// A scratch GMP number for the big paths; its value can be handed over to a BigNumber.
struct ScratchMpz {
  mpz_t value;
  ScratchMpz() { mpz_init(value); }
  ScratchMpz(const ScratchMpz&) = delete;
  ScratchMpz& operator=(const ScratchMpz&) = delete;
  ~ScratchMpz() { mpz_clear(value); }
};

// An operand of a big-path GMP call: the shared number itself, or a read-only view of an
// inline word, so that neither is copied or allocated.
class MpzOperand {
 public:
  MpzOperand(const BigNumber* big, std::uint64_t magnitude, bool negative) noexcept
      : limb_(static_cast<mp_limb_t>(magnitude)) {
    if (big != nullptr) {
      value_ = big->value;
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

// Moves the scratch value into a fresh BigNumber; the scratch is left as 0.
inline BigNumber* adopt(ScratchMpz& scratch) {
  auto* big = new BigNumber;
  mpz_init(big->value);
  mpz_swap(big->value, scratch.value);
  return big;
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

// Reads a non-empty run of decimal digits: into `word` when the value is below 2^64 (returns
// true), otherwise into `big` (returns false). Throws std::invalid_argument, naming `what`,
// on empty text or any character that is not a digit.
bool parseDigits(std::string_view digits, std::string_view what, std::string_view wholeText,
                 std::uint64_t& word, ScratchMpz& big);

// Decimal text of a GMP number.
std::string mpzToDecimal(mpz_srcptr value);

}  // namespace core::detail
