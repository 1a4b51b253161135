#include <QZBrastovin/core/Nat.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "ByteEscape.hpp"
#include "NumberDetail.hpp"

namespace QZBrastovin::core {

namespace detail {

namespace {

// Length of the well-formed UTF-8 character at the start of a non-empty text, or 0 when none
// starts there (a stray or cut-off sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t characterLength(std::string_view text) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // The second byte has a narrower range after some leads; the later ones are 80..bf.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// Appends the character at the start of a non-empty text as the text printer shows it between
// quotes, or its first byte as \xNN when no well-formed character starts there, so that a
// message stays valid UTF-8, whole (no NUL cuts what() short) and free of control characters.
// Returns the number of bytes taken.
std::size_t appendCharacter(std::string& out, std::string_view text) {
  const std::size_t length = characterLength(text);
  if (length == 0) {
    appendByteEscape(out, static_cast<unsigned char>(text[0]));
    return 1;
  }
  for (char byte : text.substr(0, length)) appendQuotedByte(out, byte);
  return length;
}

// Quotes the offending text in an error message, shortened to the whole characters among its
// first 40 bytes so a huge input stays readable. The cut counts bytes of the input, not of the
// message, and falls between characters, so it never splits a character or its escape.
std::string quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string result = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    // An escaped byte stands for one byte of the text.
    const std::size_t length = std::max<std::size_t>(characterLength(text.substr(at)), 1);
    if (at + length > kShown) break;
    at += appendCharacter(result, text.substr(at));
  }
  if (at < text.size()) result.append("...");
  result.push_back('"');
  return result;
}

bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

}  // namespace

bool parseDigits(std::string_view digits, std::string_view what, std::string_view wholeText,
                 std::uint64_t& word, Mpz& big) {
  if (digits.empty()) {
    throw std::invalid_argument(std::string(what) + ": no digits in " + quoted(wholeText));
  }
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (!isDigit(digits[i])) {
      std::string character;
      appendCharacter(character, digits.substr(i));
      throw std::invalid_argument(std::string(what) + ": '" + character +
                                  "' is not a decimal digit in " + quoted(wholeText));
    }
  }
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
      overflow |= __builtin_mul_overflow(value, std::uint64_t{10}, &value);
      overflow |= __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value);
    }
    if (!overflow) {
      word = value;
      return true;
    }
  }
  // Each digit takes log2(10) < 10/3 bits, and GMP sets aside up to two limbs more.
  requireGmpLimbs(digits.size() / 3 * 10 / GMP_NUMB_BITS + 2);
  const std::string terminated(digits);
  mpz_set_str(big.get(), terminated.c_str(), 10);
  return false;
}

std::string mpzToDecimal(mpz_srcptr value) {
  // sizeinbase may overstate by one; room for a sign and the terminator.
  std::string text(mpz_sizeinbase(value, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

}  // namespace detail

namespace {

using detail::Mpz;
using detail::MpzOperand;
using detail::SharedNumber;

std::string wordToDecimal(std::uint64_t word) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, word).ptr;
  return std::string(buffer, end);
}

}  // namespace

void Nat::throwNegative() {
  throw std::invalid_argument("core::Nat: a negative value was given for a natural number");
}

SharedNumber Nat::bigFromWords(std::uint64_t low, std::uint64_t high) {
  Mpz scratch;
  detail::setWide(scratch.get(), detail::Uint128{high} << 64 | low, false);
  return SharedNumber::adopt(scratch);
}

Nat Nat::fromDecimal(std::string_view digits) {
  std::uint64_t word = 0;
  Mpz big;
  if (detail::parseDigits(digits, "Nat::fromDecimal", digits, word, big)) return Nat(word);
  return Nat(SharedNumber::adopt(big));
}

Nat Nat::fromMpz(mpz_srcptr value) {
  if (mpz_sgn(value) < 0) throwNegative();
  if (detail::magnitudeFitsWord(value)) return fromUnsigned(detail::lowWord(value));
  Mpz copy;
  mpz_set(copy.get(), value);
  return Nat(SharedNumber::adopt(copy));
}

Nat Nat::fromShared(SharedNumber number) {
  if (number.empty()) return Nat();
  if (mpz_sgn(number.value()) < 0) throwNegative();
  if (detail::magnitudeFitsWord(number.value())) {
    return fromUnsigned(detail::lowWord(number.value()));
  }
  return Nat(std::move(number));
}

Nat Nat::fromMpz(Mpz&& value) {
  if (mpz_sgn(value.get()) < 0) throwNegative();
  if (detail::magnitudeFitsWord(value.get())) return fromUnsigned(detail::lowWord(value.get()));
  return Nat(SharedNumber::adopt(value));
}

std::string Nat::toDecimal() const {
  if (big_.empty()) return wordToDecimal(small_);
  return detail::mpzToDecimal(big_.value());
}

void Nat::toMpz(mpz_ptr out) const {
  if (big_.empty()) {
    detail::setWord(out, small_);
  } else {
    mpz_set(out, big_.value());
  }
}

std::size_t Nat::bitLength() const noexcept {
  if (!big_.empty()) return mpz_sizeinbase(big_.value(), 2);
  return small_ == 0 ? 0 : 64 - static_cast<std::size_t>(__builtin_clzll(small_));
}

Nat Nat::addBeyondWord(const Nat& a, const Nat& b) {
  Mpz result;
  if (bothWords(a, b)) {
    detail::setWide(result.get(), detail::Uint128{a.small_} + b.small_, false);
  } else {
    const MpzOperand left(a.big_, a.small_, false), right(b.big_, b.small_, false);
    detail::requireGmpLimbs(detail::sumLimbs(left.get(), right.get()));
    mpz_add(result.get(), left.get(), right.get());
  }
  return Nat(SharedNumber::adopt(result));  // the word overflowed, or an operand is 2^64 or more
}

Nat Nat::applyBeyondWord(const Nat& a, const Nat& b,
                         void (*operation)(mpz_ptr, mpz_srcptr, mpz_srcptr),
                         detail::LimbsNeeded limbsNeeded) {
  const MpzOperand left(a.big_, a.small_, false), right(b.big_, b.small_, false);
  detail::requireGmpLimbs(limbsNeeded(left.get(), right.get()));
  Mpz result;
  operation(result.get(), left.get(), right.get());
  return fromMpz(std::move(result));
}

Nat Nat::subtractBeyondWord(const Nat& a, const Nat& b) {
  if (a <= b) return Nat();
  return applyBeyondWord(a, b, mpz_sub, detail::sumLimbs);
}

Nat Nat::multiplyBeyondWord(const Nat& a, const Nat& b) {
  if (a.isZero() || b.isZero()) return Nat();
  Mpz result;
  if (bothWords(a, b)) {
    detail::setWide(result.get(), detail::Uint128{a.small_} * b.small_, false);
  } else {
    const MpzOperand left(a.big_, a.small_, false), right(b.big_, b.small_, false);
    detail::requireGmpLimbs(detail::productLimbs(left.get(), right.get()));
    mpz_mul(result.get(), left.get(), right.get());
  }
  return Nat(
      SharedNumber::adopt(result));  // the word overflowed, or a nonzero multiple of a big value
}

Nat Nat::divideBeyondWord(const Nat& a, const Nat& b) {
  if (b.isZero() || a < b) return Nat();
  return applyBeyondWord(a, b, mpz_tdiv_q, detail::divisionLimbs);
}

Nat Nat::remainderBeyondWord(const Nat& a, const Nat& b) {
  if (b.isZero() || a < b) return a;
  return applyBeyondWord(a, b, mpz_tdiv_r, detail::divisionLimbs);
}

Nat Nat::shiftLeftBeyondWord(const Nat& a, std::uint64_t bits) {
  if (bits == 0) return a;
  if constexpr (sizeof(mp_bitcnt_t) < sizeof(std::uint64_t)) {
    if (bits > std::numeric_limits<mp_bitcnt_t>::max()) detail::requireGmpLimbs(SIZE_MAX);
  }
  const MpzOperand value(a.big_, a.small_, false);
  // The result takes the value's limbs, one per 64 bits of shift, and one more.
  detail::requireGmpLimbs(mpz_size(value.get()) + bits / GMP_NUMB_BITS + 1);
  Mpz result;
  mpz_mul_2exp(result.get(), value.get(), static_cast<mp_bitcnt_t>(bits));
  return Nat(SharedNumber::adopt(result));  // nonzero and at least 2^64
}

Nat Nat::shiftRightBeyondWord(const Nat& a, std::uint64_t bits) {
  if (bits >= a.bitLength()) return Nat();
  if (bits == 0) return a;
  Mpz result;
  mpz_tdiv_q_2exp(result.get(), a.big_.value(), static_cast<mp_bitcnt_t>(bits));
  return fromMpz(std::move(result));
}

int Nat::compareBig(const Nat& a, const Nat& b) noexcept {
  if (a.big_.sameAs(b.big_)) return 0;
  return mpz_cmp(a.big_.value(), b.big_.value());
}

}  // namespace QZBrastovin::core
