/*
 * Implements the parts of the unbounded natural number that need GMP: decimal parsing and
 * printing, sharing of big numbers, and the slow paths of arithmetic. A value below 2^64 is held
 * inline in small_, and a larger one sits in a shared BigNumber whose count is kept by retain and
 * release. Each slow path computes in a scratch mpz and then either hands it to a new BigNumber
 * or, through adoptBeyondWord, returns it inline when the result has dropped below 2^64.
 * parseDigits and mpzToDecimal are also used by the signed integer, which strips its own sign
 * first.
 */
#include "core/Nat.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

#include "core/NumberDetail.hpp"

namespace core {

namespace detail {

namespace {

// Quotes the offending text in an error message, shortened so a huge input stays readable.
std::string quoted(std::string_view text) {
  // A 100-character input is shown as its first 40 characters followed by "...", inside quotes.
  constexpr std::size_t kShown = 40;
  std::string result = "\"";
  if (text.size() <= kShown) {
    result.append(text);
  } else {
    result.append(text.substr(0, kShown));
    result.append("...");
  }
  result.push_back('"');
  return result;
}

bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

}  // namespace

// Takes unsigned digits only. It throws on empty or non-digit input, returns true with the value
// in `word` when it fits 64 bits, and otherwise leaves the value in `big` and returns false.
bool parseDigits(std::string_view digits, std::string_view what, std::string_view wholeText,
                 std::uint64_t& word, ScratchMpz& big) {
  if (digits.empty()) {
    throw std::invalid_argument(std::string(what) + ": no digits in " + quoted(wholeText));
  }
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (!isDigit(digits[i])) {
      throw std::invalid_argument(std::string(what) + ": '" + std::string(1, digits[i]) +
                                  "' is not a decimal digit in " + quoted(wholeText));
    }
  }
  // Leading zeros are dropped first, so "000…042" with any number of zeros still takes the word
  // path, and an all-zero run gives 0.
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    word = 0;
    return true;
  }
  digits.remove_prefix(first);
  // 2^64 has 20 digits; shorter runs always fit, 20-digit runs fit unless the word overflows.
  if (digits.size() <= 20) {
    std::uint64_t value = 0;
    bool overflow = false;
    for (char c : digits) {
      // The flag accumulates and the wrapped value is then discarded. For example, 2^64 =
      // "18446744073709551616" reaches 1844674407370955161 × 10 safely, then overflows on adding
      // the final 6, so it goes to GMP.
      overflow |= __builtin_mul_overflow(value, std::uint64_t{10}, &value);
      overflow |= __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value);
    }
    if (!overflow) {
      word = value;
      return true;
    }
  }
  // mpz_set_str needs a terminated string, which a string_view does not guarantee; every character
  // here has already been checked to be a digit.
  const std::string terminated(digits);
  mpz_set_str(big.value, terminated.c_str(), 10);
  return false;
}

std::string mpzToDecimal(mpz_srcptr value) {
  // sizeinbase may overstate by one; room for a sign and the terminator.
  std::string text(mpz_sizeinbase(value, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value);
  // Trims the unused terminator room so the string ends at the last digit.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

}  // namespace detail

namespace {

using detail::MpzOperand;
using detail::ScratchMpz;

// Results that may have dropped below 2^64 come back inline: either sets `word` and returns
// null, or hands the (non-negative) scratch value to a new BigNumber.
detail::BigNumber* adoptBeyondWord(ScratchMpz& scratch, std::uint64_t& word) {
  if (detail::magnitudeFitsWord(scratch.value)) {
    word = detail::lowWord(scratch.value);
    return nullptr;
  }
  return detail::adopt(scratch);
}

std::string wordToDecimal(std::uint64_t word) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, word).ptr;
  return std::string(buffer, end);
}

}  // namespace

void Nat::retainBig(detail::BigNumber* big) noexcept {
  detail::retain(big);
}

void Nat::releaseBig(detail::BigNumber* big) noexcept {
  detail::release(big);
}

Nat& Nat::assignShared(const Nat& other) noexcept {
  detail::retain(other.big_);  // first, so that self-assignment keeps the number alive
  detail::release(big_);
  small_ = other.small_;
  big_ = other.big_;
  return *this;
}

void Nat::reportNegative() noexcept {
  std::fputs("core::Nat: a negative value was given for a natural number\n", stderr);
  std::abort();
}

Nat Nat::fromDecimal(std::string_view digits) {
  std::uint64_t word = 0;
  ScratchMpz big;
  if (detail::parseDigits(digits, "Nat::fromDecimal", digits, word, big)) return Nat(word);
  return Nat(detail::adopt(big));
}

Nat Nat::fromMpz(mpz_srcptr value) {
  // A negative input aborts in debug builds; with NDEBUG it yields zero instead.
  if (mpz_sgn(value) < 0) {
#ifndef NDEBUG
    reportNegative();
#endif
    return Nat();
  }
  if (detail::magnitudeFitsWord(value)) return fromUnsigned(detail::lowWord(value));
  auto* big = new detail::BigNumber;
  mpz_init_set(big->value, value);
  return Nat(big);
}

std::string Nat::toDecimal() const {
  if (big_ == nullptr) return wordToDecimal(small_);
  return detail::mpzToDecimal(big_->value);
}

void Nat::toMpz(mpz_ptr out) const {
  if (big_ == nullptr) {
    detail::setWord(out, small_);
  } else {
    mpz_set(out, big_->value);
  }
}

std::size_t Nat::bitLength() const noexcept {
  if (big_ != nullptr) return mpz_sizeinbase(big_->value, 2);
  // The zero case is separate because __builtin_clzll is undefined on zero; for example, 5 has 61
  // leading zeros, giving 3.
  return small_ == 0 ? 0 : 64 - static_cast<std::size_t>(__builtin_clzll(small_));
}

Nat Nat::addBeyondWord(const Nat& a, const Nat& b) {
  ScratchMpz result;
  if (bothWords(a, b)) {
    // Two words sum to at most 2^65 − 2, so the 128-bit intermediate cannot overflow.
    detail::setWide(result.value, detail::Uint128{a.small_} + b.small_, false);
  } else {
    const MpzOperand left(a.big_, a.small_, false), right(b.big_, b.small_, false);
    mpz_add(result.value, left.get(), right.get());
  }
  return Nat(detail::adopt(result));  // the word overflowed, or an operand is 2^64 or more
}

Nat Nat::applyBeyondWord(const Nat& a, const Nat& b,
                         void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
  const MpzOperand left(a.big_, a.small_, false), right(b.big_, b.small_, false);
  ScratchMpz result;
  operation(result.value, left.get(), right.get());
  std::uint64_t word;
  if (auto* big = adoptBeyondWord(result, word)) return Nat(big);
  return fromUnsigned(word);
}

Nat Nat::subtractBeyondWord(const Nat& a, const Nat& b) {
  // Subtraction saturates at zero: 3 − 5 gives 0, and GMP is called only when a is larger.
  if (a <= b) return Nat();
  return applyBeyondWord(a, b, mpz_sub);
}

Nat Nat::multiplyBeyondWord(const Nat& a, const Nat& b) {
  // A zero operand is handled first because the result is adopted without the below-2^64 check,
  // and a zero product must stay inline.
  if (a.isZero() || b.isZero()) return Nat();
  ScratchMpz result;
  if (bothWords(a, b)) {
    detail::setWide(result.value, detail::Uint128{a.small_} * b.small_, false);
  } else {
    const MpzOperand left(a.big_, a.small_, false), right(b.big_, b.small_, false);
    mpz_mul(result.value, left.get(), right.get());
  }
  return Nat(detail::adopt(result));  // the word overflowed, or a nonzero multiple of a big value
}

Nat Nat::divideBeyondWord(const Nat& a, const Nat& b) {
  // Division by zero and a dividend smaller than the divisor both give zero.
  if (b.isZero() || a < b) return Nat();
  return applyBeyondWord(a, b, mpz_tdiv_q);
}

Nat Nat::remainderBeyondWord(const Nat& a, const Nat& b) {
  // With a zero divisor, or when a < b, the remainder is a itself.
  if (b.isZero() || a < b) return a;
  return applyBeyondWord(a, b, mpz_tdiv_r);
}

Nat Nat::shiftLeftBeyondWord(const Nat& a, std::uint64_t bits) {
  // A zero shift returns a unchanged, which may still be inline; every other result is adopted as
  // big.
  if (bits == 0) return a;
  if constexpr (sizeof(mp_bitcnt_t) < sizeof(std::uint64_t)) {
    // Such a shift could never be held in memory.
    if (bits > std::numeric_limits<mp_bitcnt_t>::max()) throw std::bad_alloc();
  }
  const MpzOperand value(a.big_, a.small_, false);
  ScratchMpz result;
  mpz_mul_2exp(result.value, value.get(), static_cast<mp_bitcnt_t>(bits));
  return Nat(detail::adopt(result));  // nonzero and at least 2^64
}

Nat Nat::shiftRightBeyondWord(const Nat& a, std::uint64_t bits) {
  // Shifting out every bit gives zero. Past the next check, a.big_ is read directly, so a must be
  // big here.
  if (bits >= a.bitLength()) return Nat();
  if (bits == 0) return a;
  ScratchMpz result;
  mpz_tdiv_q_2exp(result.value, a.big_->value, static_cast<mp_bitcnt_t>(bits));
  std::uint64_t word;
  if (auto* big = adoptBeyondWord(result, word)) return Nat(big);
  return fromUnsigned(word);
}

int Nat::compareBig(const Nat& a, const Nat& b) noexcept {
  // Reading both big_ pointers requires both operands to be big. When they share one number, they
  // are equal without calling GMP.
  if (a.big_ == b.big_) return 0;
  return mpz_cmp(a.big_->value, b.big_->value);
}

}  // namespace core
