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
  const std::string terminated(digits);
  mpz_set_str(big.value, terminated.c_str(), 10);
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

Nat::Nat(const Nat& other) noexcept : small_(other.small_), big_(other.big_) {
  detail::retain(big_);
}

Nat::Nat(Nat&& other) noexcept : small_(other.small_), big_(other.big_) {
  other.small_ = 0;
  other.big_ = nullptr;
}

Nat& Nat::operator=(const Nat& other) noexcept {
  detail::retain(other.big_);
  detail::release(big_);
  small_ = other.small_;
  big_ = other.big_;
  return *this;
}

Nat& Nat::operator=(Nat&& other) noexcept {
  if (this != &other) {
    detail::release(big_);
    small_ = other.small_;
    big_ = other.big_;
    other.small_ = 0;
    other.big_ = nullptr;
  }
  return *this;
}

Nat::~Nat() {
  detail::release(big_);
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
  return small_ == 0 ? 0 : 64 - static_cast<std::size_t>(__builtin_clzll(small_));
}

Nat operator+(const Nat& a, const Nat& b) {
  if (a.big_ == nullptr && b.big_ == nullptr) {
    std::uint64_t sum;
    if (!__builtin_add_overflow(a.small_, b.small_, &sum)) return Nat::fromUnsigned(sum);
    ScratchMpz result;
    detail::setWide(result.value, detail::Uint128{a.small_} + b.small_, false);
    return Nat(detail::adopt(result));
  }
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_add(result.value, left.value, right.value);
  return Nat(detail::adopt(result));  // at least one operand is 2^64 or more
}

Nat operator-(const Nat& a, const Nat& b) {
  if (a.big_ == nullptr && b.big_ == nullptr) {
    return Nat::fromUnsigned(a.small_ > b.small_ ? a.small_ - b.small_ : 0);
  }
  if (a <= b) return Nat();
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_sub(result.value, left.value, right.value);
  std::uint64_t word;
  if (auto* big = adoptBeyondWord(result, word)) return Nat(big);
  return Nat::fromUnsigned(word);
}

Nat operator*(const Nat& a, const Nat& b) {
  if (a.big_ == nullptr && b.big_ == nullptr) {
    std::uint64_t product;
    if (!__builtin_mul_overflow(a.small_, b.small_, &product)) return Nat::fromUnsigned(product);
    ScratchMpz result;
    detail::setWide(result.value, detail::Uint128{a.small_} * b.small_, false);
    return Nat(detail::adopt(result));
  }
  if (a.isZero() || b.isZero()) return Nat();
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_mul(result.value, left.value, right.value);
  return Nat(detail::adopt(result));  // a nonzero multiple of a value of 2^64 or more
}

Nat operator/(const Nat& a, const Nat& b) {
  if (b.isZero()) return Nat();
  if (a.big_ == nullptr && b.big_ == nullptr) return Nat::fromUnsigned(a.small_ / b.small_);
  if (a < b) return Nat();
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_tdiv_q(result.value, left.value, right.value);
  std::uint64_t word;
  if (auto* big = adoptBeyondWord(result, word)) return Nat(big);
  return Nat::fromUnsigned(word);
}

Nat operator%(const Nat& a, const Nat& b) {
  if (b.isZero()) return a;
  if (a.big_ == nullptr && b.big_ == nullptr) return Nat::fromUnsigned(a.small_ % b.small_);
  if (a < b) return a;
  ScratchMpz left, right, result;
  a.toMpz(left.value);
  b.toMpz(right.value);
  mpz_tdiv_r(result.value, left.value, right.value);
  std::uint64_t word;
  if (auto* big = adoptBeyondWord(result, word)) return Nat(big);
  return Nat::fromUnsigned(word);
}

Nat operator<<(const Nat& a, std::uint64_t bits) {
  if (a.isZero() || bits == 0) return a;
  if (a.big_ == nullptr) {
    if (bits < 64 && (a.small_ >> (64 - bits)) == 0) return Nat::fromUnsigned(a.small_ << bits);
  }
  if constexpr (sizeof(mp_bitcnt_t) < sizeof(std::uint64_t)) {
    // Such a shift could never be held in memory.
    if (bits > std::numeric_limits<mp_bitcnt_t>::max()) throw std::bad_alloc();
  }
  ScratchMpz value, result;
  a.toMpz(value.value);
  mpz_mul_2exp(result.value, value.value, static_cast<mp_bitcnt_t>(bits));
  return Nat(detail::adopt(result));  // nonzero and at least 2^64
}

Nat operator>>(const Nat& a, std::uint64_t bits) {
  if (a.big_ == nullptr) return Nat::fromUnsigned(bits >= 64 ? 0 : a.small_ >> bits);
  if (bits >= a.bitLength()) return Nat();
  ScratchMpz result;
  mpz_tdiv_q_2exp(result.value, a.big_->value, static_cast<mp_bitcnt_t>(bits));
  std::uint64_t word;
  if (auto* big = adoptBeyondWord(result, word)) return Nat(big);
  return Nat::fromUnsigned(word);
}

bool operator==(const Nat& a, const Nat& b) noexcept {
  if (a.big_ == nullptr || b.big_ == nullptr) return a.big_ == b.big_ && a.small_ == b.small_;
  return a.big_ == b.big_ || mpz_cmp(a.big_->value, b.big_->value) == 0;
}

std::strong_ordering operator<=>(const Nat& a, const Nat& b) noexcept {
  if (a.big_ == nullptr && b.big_ == nullptr) return a.small_ <=> b.small_;
  // A big value is always 2^64 or more, so it exceeds every inline one.
  if (a.big_ == nullptr) return std::strong_ordering::less;
  if (b.big_ == nullptr) return std::strong_ordering::greater;
  if (a.big_ == b.big_) return std::strong_ordering::equal;
  return mpz_cmp(a.big_->value, b.big_->value) <=> 0;
}

}  // namespace core
