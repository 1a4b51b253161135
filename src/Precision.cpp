#include <QZBrastovin/Precision.hpp>

#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QZBrastovin/core/Mpz.hpp>
#include <QZBrastovin/core/Repr.hpp>
#include "core/NumberDetail.hpp"

namespace QZBrastovin::Precision {

namespace {

using core::List;
using core::Nat;
using core::detail::Mpz;
using core::detail::Uint128;

static_assert(GMP_NUMB_BITS == 64, "limbs are packed two to a 64-bit GMP word");

// The limb base 2^32 and its shift are built in: the operations never read the module
// constants, so they work before the initialiser has run.
constexpr unsigned kLimbBits = 32;
constexpr std::uint64_t kBase = std::uint64_t{1} << kLimbBits;
constexpr std::uint64_t kLimbMask = kBase - 1;
// Three words below 2^62 sum without overflow, and their carries stay below 2^62.
constexpr std::uint64_t kSmallLimb = std::uint64_t{1} << 62;

Nat natFromWide(Uint128 value) {
  const auto lowWord = static_cast<std::uint64_t>(value);
  const auto highWord = static_cast<std::uint64_t>(value >> 64);
  if (highWord == 0) return Nat(lowWord);
  return (Nat(highWord) << 64) + Nat(lowWord);
}

bool isSmallLimb(const Nat& x) {
  return x.fitsWord() && x.word() < kSmallLimb;
}

// The limb as a machine word when it is below 2^32.
inline bool limbWord(const Nat& limb, std::uint64_t& out) {
  if (!limb.fitsWord() || limb.word() >= kBase) return false;
  out = limb.word();
  return true;
}

Nat lowPart(const Nat& n) {
  if (n.fitsWord()) return Nat(n.word() & kLimbMask);
  return n % Nat(kBase);
}

Nat highPart(const Nat& n) {
  if (n.fitsWord()) return Nat(n.word() >> kLimbBits);
  return n >> kLimbBits;
}

void trimInPlace(List<Nat>& s) {
  while (!s.empty() && s.back().isZero()) s.pop_back();
}

// A running carry: a machine word while it fits one, an unbounded natural beyond.
struct Carry {
  std::uint64_t word = 0;
  bool big = false;
  Nat bigValue;

  explicit Carry(const Nat& value) { set(value); }
  void set(const Nat& value) {
    if (value.fitsWord()) {
      word = value.word();
      big = false;
    } else {
      bigValue = value;
      big = true;
    }
  }
  void setWide(Uint128 value) {
    if ((value >> 64) == 0) {
      word = static_cast<std::uint64_t>(value);
      big = false;
    } else {
      set(natFromWide(value));
    }
  }
  Nat value() const { return big ? bigValue : Nat(word); }
  bool isZero() const { return !big && word == 0; }
};

// Scratch machine words: inline for short sequences, on the heap beyond.
class WordBuffer {
 public:
  explicit WordBuffer(std::size_t size) {
    if (size > kInlineWords) {
      heap_ = std::unique_ptr<mp_limb_t[]>(new mp_limb_t[size]);  // not zero-filled
      data_ = heap_.get();
    }
  }
  WordBuffer(const WordBuffer&) = delete;
  WordBuffer& operator=(const WordBuffer&) = delete;
  mp_limb_t* data() noexcept { return data_; }
  mp_limb_t& operator[](std::size_t i) noexcept { return data_[i]; }

 private:
  static constexpr std::size_t kInlineWords = 16;
  mp_limb_t inline_[kInlineWords];
  std::unique_ptr<mp_limb_t[]> heap_;
  mp_limb_t* data_ = inline_;
};

std::size_t normalizedWords(const mp_limb_t* words, std::size_t count) {
  while (count > 0 && words[count - 1] == 0) --count;
  return count;
}

// Packs a sequence whose limbs are all below 2^32 two to a 64-bit word (least significant
// first) into `out`, which holds (size + 1) / 2 words. Answers the number of words without
// high zeros, or nothing at the first limb of 2^32 or more.
std::optional<std::size_t> packLimbs(const List<Nat>& s, mp_limb_t* out) {
  const std::size_t pairs = s.size() / 2;
  for (std::size_t w = 0; w < pairs; ++w) {
    const Nat& lowLimb = s[2 * w];
    const Nat& highLimb = s[2 * w + 1];
    if (!lowLimb.fitsWord() || !highLimb.fitsWord()) return std::nullopt;
    const std::uint64_t lowWord = lowLimb.word();
    const std::uint64_t highWord = highLimb.word();
    if (((lowWord | highWord) >> kLimbBits) != 0) return std::nullopt;
    out[w] = lowWord | (highWord << kLimbBits);
  }
  if (s.size() % 2 != 0) {
    std::uint64_t lastWord = 0;
    if (!limbWord(s.back(), lastWord)) return std::nullopt;
    out[pairs] = lastWord;
  }
  return normalizedWords(out, (s.size() + 1) / 2);
}

// Number of 32-bit limbs of a normalised word array, without high zero limbs.
std::size_t limbCount(const mp_limb_t* words, std::size_t count) {
  if (count == 0) return 0;
  return 2 * count - ((words[count - 1] >> kLimbBits) == 0 ? 1 : 0);
}

// Appends the limbs of a normalised word array, without high zero limbs.
void appendLimbs(List<Nat>& out, const mp_limb_t* words, std::size_t count) {
  const std::size_t limbs = limbCount(words, count);
  for (std::size_t i = 0; i < limbs; ++i) {
    out.emplace_back((words[i / 2] >> (kLimbBits * (i % 2))) & kLimbMask);
  }
}

// `zeros` zero limbs followed by the `count` limbs that append(out) adds. A number of zero
// limbs beyond memory throws std::length_error.
template <class Append>
List<Nat> zerosThen(const Nat& zeros, std::size_t count, Append append) {
  List<Nat> out;
  if (!zeros.fitsWord() || zeros.word() > out.max_size() - count) {
    throw std::length_error("limb sequence too long");
  }
  out.reserve(static_cast<std::size_t>(zeros.word()) + count);
  out.resize(static_cast<std::size_t>(zeros.word()));
  append(out);
  return out;
}

// A read-only GMP view of a word array, without its high zero words.
mpz_srcptr viewOfWords(mpz_t view, const mp_limb_t* words, std::size_t count) {
  count = normalizedWords(words, count);
  core::detail::requireGmpLimbs(count);
  return mpz_roinit_n(view, words, static_cast<mp_size_t>(count));
}

Nat natFromWords(const mp_limb_t* words, std::size_t count) {
  count = normalizedWords(words, count);
  if (count == 0) return Nat(0);
  if (count == 1) return Nat(static_cast<std::uint64_t>(words[0]));
  mpz_t view;
  return Nat::fromMpz(viewOfWords(view, words, count));
}

// The value of the limbs limbAt(0), ..., limbAt(count - 1), limb i of weight 2^(32 i),
// whatever their size. Limbs below 2^64 are split into two 32-bit halves gathered in two
// word arrays (the upper halves one limb higher); larger limbs are added in place into a
// third array at their own word, so each costs its own size plus a carry, not the total's.
template <class LimbAt>
Nat valueOfLimbs(std::size_t count, LimbAt limbAt) {
  if (count == 0) return Nat(0);
  const std::size_t words = (count + 1) / 2;
  WordBuffer lowHalves(words);
  std::unique_ptr<mp_limb_t[]> highHalves;  // made when a limb of 2^32 or more appears
  const std::size_t highWords = (count + 2) / 2;
  std::vector<std::size_t> giantLimbs;
  for (std::size_t w = 0; w < words; ++w) lowHalves[w] = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Nat& limb = limbAt(i);
    if (!limb.fitsWord()) {
      giantLimbs.push_back(i);
      continue;
    }
    const std::uint64_t value = limb.word();
    lowHalves[i / 2] |= (value & kLimbMask) << (kLimbBits * (i % 2));
    if (const std::uint64_t upper = value >> kLimbBits; upper != 0) {
      if (!highHalves) highHalves = std::make_unique<mp_limb_t[]>(highWords);
      highHalves[(i + 1) / 2] |= upper << (kLimbBits * ((i + 1) % 2));
    }
  }
  if (!highHalves && giantLimbs.empty()) return natFromWords(lowHalves.data(), words);

  Mpz total;
  mpz_t view;
  mpz_set(total.get(), viewOfWords(view, lowHalves.data(), words));
  if (highHalves) {
    mpz_add(total.get(), total.get(), viewOfWords(view, highHalves.get(), highWords));
  }
  if (!giantLimbs.empty()) {
    // Limb i starts at word i / 2, shifted by 32 bits when i is odd. One word above the
    // highest such term holds every carry of their sum (fewer than 2^64 terms).
    auto wordsOf = [&](std::size_t i) {
      const std::size_t bits = limbAt(i).bitLength() + kLimbBits * (i % 2);
      return i / 2 + (bits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
    };
    std::size_t giantWords = 0;
    for (std::size_t i : giantLimbs) giantWords = std::max(giantWords, wordsOf(i));
    ++giantWords;
    auto giantSum = std::make_unique<mp_limb_t[]>(giantWords);
    Mpz term;
    for (std::size_t i : giantLimbs) {
      limbAt(i).toMpz(term.get());
      core::detail::requireGmpLimbs(mpz_size(term.get()) + 1);
      mpz_mul_2exp(term.get(), term.get(), static_cast<mp_bitcnt_t>(kLimbBits) * (i % 2));
      mp_limb_t* at = giantSum.get() + i / 2;
      mpn_add(at, at, static_cast<mp_size_t>(giantWords - i / 2), mpz_limbs_read(term.get()),
              static_cast<mp_size_t>(mpz_size(term.get())));
    }
    mpz_add(total.get(), total.get(), viewOfWords(view, giantSum.get(), giantWords));
  }
  return Nat::fromMpz(std::move(total));
}

// Hands put(i, digit) the base-2^32 digits 0 to count - 1 of v (0 beyond its top) and
// answers v div 2^(32 count). A carry chain of mod and div by 2^32 over count limbs gives
// exactly these digits and this final carry, whatever the size of the limbs, so a chain that
// meets a limb or carry beyond a machine word is computed here from its value instead, in
// time linear in the sizes rather than once per limb over a shrinking carry.
template <class Put>
Nat spreadLowLimbs(const Nat& v, std::size_t count, Put put) {
  Mpz value;
  v.toMpz(value.get());
  const mp_limb_t* words = mpz_limbs_read(value.get());
  const std::size_t size = mpz_size(value.get());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t word = i / 2 < size ? words[i / 2] : 0;
    put(i, static_cast<std::uint32_t>((word >> (kLimbBits * (i % 2))) & kLimbMask));
  }
  mpz_tdiv_q_2exp(value.get(), value.get(), static_cast<mp_bitcnt_t>(kLimbBits) * count);
  return Nat::fromMpz(std::move(value));
}

// Short division of the digits digitAt(0), ..., digitAt(count - 1) (most significant first)
// by a divisor other than 0, starting from `remainder`; emit(k, q) receives quotient digit k.
template <class DigitAt, class Emit>
Nat divideDigits(std::size_t count, DigitAt digitAt, const Nat& divisor, const Nat& remainder,
                 Emit emit) {
  Carry rest(remainder);
  const bool divisorIsWord = divisor.fitsWord();
  const std::uint64_t divisorWord = divisor.word();
  for (std::size_t k = 0; k < count; ++k) {
    const Nat& digit = digitAt(k);
    if (divisorIsWord && !rest.big && digit.fitsWord()) {
      if (rest.word < kBase && digit.word() < kBase) {
        const std::uint64_t current = (rest.word << kLimbBits) | digit.word();
        emit(k, Nat(current / divisorWord));
        rest.word = current % divisorWord;
      } else {
        const Uint128 current = (static_cast<Uint128>(rest.word) << kLimbBits) + digit.word();
        emit(k, natFromWide(current / divisorWord));
        rest.word = static_cast<std::uint64_t>(current % divisorWord);
      }
    } else {
      const Nat current = (rest.value() << kLimbBits) + digit;
      emit(k, current / divisor);
      rest.set(current % divisor);
    }
  }
  return rest.value();
}

}  // namespace

// ---- Records: printers and equalities ----

core::Doc instReprFixed(const Fixed& value, const core::Nat&) {
  return core::reprRecord({{"negative", core::reprBool(value.negative)},
                           {"magnitude", core::reprNatList(value.magnitude)},
                           {"fractionalLimbs", core::reprNat(value.fractionalLimbs)}});
}

bool instBEqFixed(const Fixed& a, const Fixed& b) {
  return a.negative == b.negative && core::equalNatLists(a.magnitude, b.magnitude) &&
         a.fractionalLimbs == b.fractionalLimbs;
}

core::Doc instReprDivReceipt(const DivReceipt& value, const core::Nat&) {
  return core::reprRecord({{"quotient", core::reprNatList(value.quotient)},
                           {"remainder", core::reprNat(value.remainder)},
                           {"divisor", core::reprNat(value.divisor)}});
}

bool instBEqDivReceipt(const DivReceipt& a, const DivReceipt& b) {
  return core::equalNatLists(a.quotient, b.quotient) && a.remainder == b.remainder &&
         a.divisor == b.divisor;
}

core::Doc instReprPrecisionReceipt(const PrecisionReceipt& value, const core::Nat&) {
  return core::reprRecord({{"workingLimbs", core::reprNat(value.workingLimbs)},
                           {"guardLimbs", core::reprNat(value.guardLimbs)},
                           {"stableLimbs", core::reprNat(value.stableLimbs)},
                           {"residual", instReprFixed(value.residual, 0)},
                           {"parity", core::reprBool(value.parity)}});
}

bool instBEqPrecisionReceipt(const PrecisionReceipt& a, const PrecisionReceipt& b) {
  return a.workingLimbs == b.workingLimbs && a.guardLimbs == b.guardLimbs &&
         a.stableLimbs == b.stableLimbs && instBEqFixed(a.residual, b.residual) &&
         a.parity == b.parity;
}

// ---- Limb arithmetic ----

Nat low(const Nat& n) {
  return lowPart(n);
}

Nat high(const Nat& n) {
  return highPart(n);
}

bool lowHighReconstructs(const Nat& n) {
  return lowPart(n) + Nat(kBase) * highPart(n) == n;
}

List<Nat> trimHighZeros(const List<Nat>& s) {
  std::size_t kept = s.size();
  while (kept > 0 && s[kept - 1].isZero()) --kept;
  return List<Nat>(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(kept));
}

namespace {

// addCarry on machine words, for a carry and limbs all below 2^62; nothing at the first limb
// that is not.
std::optional<List<Nat>> addSmallLimbs(const List<Nat>& longer, const List<Nat>& shorter,
                                       std::uint64_t carry) {
  List<Nat> out;
  out.reserve(longer.size() + 1);
  for (std::size_t i = 0; i < longer.size(); ++i) {
    const Nat& x = longer[i];
    const Nat* y = i < shorter.size() ? &shorter[i] : nullptr;
    if (!isSmallLimb(x) || (y != nullptr && !isSmallLimb(*y))) return std::nullopt;
    const std::uint64_t sum = x.word() + (y == nullptr ? 0 : y->word()) + carry;
    out.emplace_back(sum & kLimbMask);
    carry = sum >> kLimbBits;
  }
  // The carry left after the last limb stays as one limb, modulo 2^32.
  if (carry != 0) out.emplace_back(carry & kLimbMask);
  return out;
}

// addCarry for limbs and carries of any size: the same `length` limbs and end limb, taken
// from the value a + b + carry.
List<Nat> addFromValue(const List<Nat>& a, const List<Nat>& b, const Nat& carry,
                       std::size_t length) {
  List<Nat> out;
  out.reserve(length + 1);
  const Nat top = spreadLowLimbs(toNat(a) + toNat(b) + carry, length,
                                 [&](std::size_t, std::uint32_t limb) { out.emplace_back(limb); });
  if (!top.isZero()) out.push_back(lowPart(top));
  return out;
}

}  // namespace

List<Nat> addCarry(const List<Nat>& a, const List<Nat>& b, const Nat& carry) {
  const List<Nat>& longer = a.size() >= b.size() ? a : b;
  const List<Nat>& shorter = a.size() >= b.size() ? b : a;
  if (isSmallLimb(carry)) {
    if (std::optional<List<Nat>> sum = addSmallLimbs(longer, shorter, carry.word())) {
      return std::move(*sum);
    }
  }
  return addFromValue(a, b, carry, longer.size());
}

List<Nat> add(const List<Nat>& a, const List<Nat>& b) {
  List<Nat> sum = addCarry(a, b, 0);
  trimInPlace(sum);
  return sum;
}

List<Nat> mulSmallCarry(const List<Nat>& a, const Nat& k, const Nat& carry) {
  List<Nat> out;
  out.reserve(a.size() + 2);
  Carry running(carry);
  if (k.fitsWord() && !running.big) {
    const std::uint64_t factor = k.word();
    for (const Nat& limb : a) {
      if (running.big || !limb.fitsWord()) break;
      // Below 2^128: (2^64 - 1)^2 + 2^64 - 1 < 2^128.
      const Uint128 product = static_cast<Uint128>(limb.word()) * factor + running.word;
      out.emplace_back(static_cast<std::uint64_t>(product) & kLimbMask);
      running.setWide(product >> kLimbBits);
    }
  }
  if (out.size() < a.size()) {
    // A limb, factor or carry beyond a machine word: the same limbs from the value a k + carry.
    out.clear();
    running.set(spreadLowLimbs(toNat(a) * k + carry, a.size(),
                               [&](std::size_t, std::uint32_t limb) { out.emplace_back(limb); }));
  }
  // A final carry ends the result with two limbs, the second also when it is 0.
  if (!running.isZero()) {
    const Nat last = running.value();
    out.push_back(lowPart(last));
    out.push_back(highPart(last));
  }
  return out;
}

List<Nat> mulSmall(const List<Nat>& a, const Nat& k) {
  if (k.isZero()) return {};
  List<Nat> product = mulSmallCarry(a, k, 0);
  trimInPlace(product);
  return product;
}

List<Nat> shiftLimbs(const Nat& n, const List<Nat>& a) {
  return zerosThen(n, a.size(), [&](List<Nat>& out) { out.insert(out.end(), a.begin(), a.end()); });
}

namespace {

// One limb of a row sum: the sum's limb plus the row's limb (none past the row's end) plus
// the carry; the low 32 bits stay in the sum, the rest goes on as the carry.
void addLimbWithCarry(std::uint32_t& sumLimb, const Nat* rowLimb, Carry& running) {
  if (!running.big && running.word < kSmallLimb && (rowLimb == nullptr || isSmallLimb(*rowLimb))) {
    const std::uint64_t total = sumLimb + (rowLimb == nullptr ? 0 : rowLimb->word()) + running.word;
    sumLimb = static_cast<std::uint32_t>(total & kLimbMask);
    running.word = total >> kLimbBits;
    return;
  }
  const Nat total = (rowLimb == nullptr ? running.value() : *rowLimb + running.value()) +
                    Nat(std::uint64_t{sumLimb});
  sumLimb = static_cast<std::uint32_t>(lowPart(total).word());
  running.set(highPart(total));
}

// A carry beyond a machine word past a row's end (only a row's last limb can exceed a word):
// the sum's limbs from `from` on are worked out from their value with the carry in one go.
void carryThroughRest(std::vector<std::uint32_t>& sum, std::size_t from, Carry& running) {
  const std::size_t count = sum.size() - from;
  const Nat rest =
      valueOfLimbs(count, [&](std::size_t k) { return Nat(std::uint64_t{sum[from + k]}); }) +
      running.value();
  running.set(spreadLowLimbs(rest, count,
                             [&](std::size_t k, std::uint32_t limb) { sum[from + k] = limb; }));
}

// Adds a non-empty row whose first limb sits at limb `start` of the sum, as add does: the
// limbs below `start` are untouched, a carry left at the top is kept modulo 2^32, and the
// result is trimmed.
void addRowAt(std::vector<std::uint32_t>& sum, const List<Nat>& row, std::size_t start) {
  const std::size_t rowEnd = start + row.size();
  sum.resize(std::max(rowEnd, sum.size()), 0);
  Carry running(0);
  for (std::size_t i = start; i < sum.size(); ++i) {
    if (i >= rowEnd && running.isZero()) break;  // nothing changes beyond this point
    if (i >= rowEnd && running.big) {
      carryThroughRest(sum, i, running);
      break;
    }
    addLimbWithCarry(sum[i], i < rowEnd ? &row[i - start] : nullptr, running);
  }
  if (!running.isZero()) {
    sum.push_back(static_cast<std::uint32_t>(lowPart(running.value()).word()));
  }
  while (!sum.empty() && sum.back() == 0) sum.pop_back();
}

// mulRows with shift 0 by the rows themselves, for factors with a limb of 2^32 or more:
// row j is a times b[j], shifted by j, and the rows are added from the last one down. The
// sum's limbs are always below 2^32.
std::vector<std::uint32_t> sumOfRows(const List<Nat>& a, const List<Nat>& b) {
  std::vector<std::uint32_t> sum;
  for (std::size_t j = b.size(); j-- > 0;) {
    if (b[j].isZero()) continue;  // an empty row: the addition only trims
    const List<Nat> row = mulSmall(a, b[j]);
    if (!row.empty()) addRowAt(sum, row, j);
  }
  return sum;
}

}  // namespace

List<Nat> mulRows(const List<Nat>& a, const List<Nat>& b, const Nat& shift) {
  // Every addition trims, so the sum is empty or has its non-zero limbs at or above `shift`:
  // the rows are summed without the shift, which is prepended at the end.
  WordBuffer aWords((a.size() + 1) / 2);
  WordBuffer bWords((b.size() + 1) / 2);
  const std::optional<std::size_t> aCount = packLimbs(a, aWords.data());
  const std::optional<std::size_t> bCount = aCount ? packLimbs(b, bWords.data()) : std::nullopt;
  if (aCount && bCount) {
    // All limbs below 2^32: the rows add up exactly to the product.
    if (*aCount == 0 || *bCount == 0) return {};
    const std::size_t productWords = *aCount + *bCount;
    WordBuffer product(productWords);
    if (*aCount >= *bCount) {
      mpn_mul(product.data(), aWords.data(), static_cast<mp_size_t>(*aCount), bWords.data(),
              static_cast<mp_size_t>(*bCount));
    } else {
      mpn_mul(product.data(), bWords.data(), static_cast<mp_size_t>(*bCount), aWords.data(),
              static_cast<mp_size_t>(*aCount));
    }
    const std::size_t words = normalizedWords(product.data(), productWords);
    return zerosThen(shift, limbCount(product.data(), words),
                     [&](List<Nat>& out) { appendLimbs(out, product.data(), words); });
  }
  const std::vector<std::uint32_t> sum = sumOfRows(a, b);
  if (sum.empty()) return {};
  return zerosThen(shift, sum.size(), [&](List<Nat>& out) {
    for (std::uint32_t limb : sum) out.emplace_back(limb);
  });
}

List<Nat> mul(const List<Nat>& a, const List<Nat>& b) {
  return mulRows(a, b, 0);  // mulRows already trims
}

std::pair<List<Nat>, Nat> divSmallMSD(const List<Nat>& digits, const Nat& divisor,
                                      const Nat& remainder) {
  const std::size_t count = digits.size();
  if (count == 0) return {List<Nat>{}, remainder};
  if (divisor.isZero()) {
    // Every digit is 0 and the remainder takes in the whole value, digit by digit.
    const Nat value =
        valueOfLimbs(count, [&](std::size_t i) -> const Nat& { return digits[count - 1 - i]; });
    return {List<Nat>(count),
            (remainder << (static_cast<std::uint64_t>(kLimbBits) * count)) + value};
  }
  List<Nat> quotient;
  quotient.reserve(count);
  Nat rest = divideDigits(
      count, [&](std::size_t k) -> const Nat& { return digits[k]; }, divisor, remainder,
      [&](std::size_t, Nat q) { quotient.push_back(std::move(q)); });
  return {std::move(quotient), std::move(rest)};
}

std::optional<DivReceipt> divSmall(const List<Nat>& a, const Nat& divisor) {
  if (divisor.isZero()) return std::nullopt;
  const std::size_t words = (a.size() + 1) / 2;
  WordBuffer dividend(words);
  if (const std::optional<std::size_t> count = packLimbs(a, dividend.data())) {
    // All limbs below 2^32: every quotient digit is below 2^32 too, so the quotient is the
    // normalised sequence of a div d.
    DivReceipt receipt{{}, Nat(0), divisor};
    if (*count == 0) return receipt;
    if (divisor.fitsWord()) {
      WordBuffer quotient(*count);
      const mp_limb_t rest = mpn_divrem_1(quotient.data(), 0, dividend.data(),
                                          static_cast<mp_size_t>(*count), divisor.word());
      const std::size_t quotientWords = normalizedWords(quotient.data(), *count);
      receipt.quotient.reserve(limbCount(quotient.data(), quotientWords));
      appendLimbs(receipt.quotient, quotient.data(), quotientWords);
      receipt.remainder = Nat(static_cast<std::uint64_t>(rest));
    } else {
      mpz_t view;
      Mpz divisorValue, quotient, rest;
      divisor.toMpz(divisorValue.get());
      mpz_tdiv_qr(quotient.get(), rest.get(), viewOfWords(view, dividend.data(), *count),
                  divisorValue.get());
      const mp_limb_t* quotientLimbs = mpz_limbs_read(quotient.get());
      const std::size_t quotientWords = mpz_size(quotient.get());
      receipt.quotient.reserve(limbCount(quotientLimbs, quotientWords));
      appendLimbs(receipt.quotient, quotientLimbs, quotientWords);
      receipt.remainder = Nat::fromMpz(std::move(rest));
    }
    return receipt;
  }
  // A limb of 2^32 or more: short division digit by digit from the most significant limb,
  // each quotient digit put back at its limb's place.
  const std::size_t count = a.size();
  DivReceipt receipt{List<Nat>(count), Nat(0), divisor};
  receipt.remainder = divideDigits(
      count, [&](std::size_t k) -> const Nat& { return a[count - 1 - k]; }, divisor, Nat(0),
      [&](std::size_t k, Nat q) { receipt.quotient[count - 1 - k] = std::move(q); });
  trimInPlace(receipt.quotient);
  return receipt;
}

List<Nat> fromNat(const Nat& n) {
  if (n.isZero()) return {};
  return {lowPart(n), highPart(n)};
}

Nat toNat(const List<Nat>& s) {
  return valueOfLimbs(s.size(), [&](std::size_t i) -> const Nat& { return s[i]; });
}

bool toNatAddCarryEmptyChecks(const Nat& carry) {
  return toNat(addCarry({}, {}, carry)) == lowPart(carry);
}

bool convergenceStable(const List<Nat>& a, const List<Nat>& b, const Nat& n) {
  auto taken = [&](const List<Nat>& s) -> std::size_t {
    return n.fitsWord() && n.word() < s.size() ? static_cast<std::size_t>(n.word()) : s.size();
  };
  const std::size_t length = taken(a);
  if (length != taken(b)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// ---- Module constants ----

namespace {
core::Constant<Nat> limbBitsValue("QZBrastovin.Precision.limbBits");
core::Constant<Nat> limbBaseValue("QZBrastovin.Precision.limbBase");
core::Constant<bool> fromNatZeroChecksValue("QZBrastovin.Precision.fromNatZeroChecks");
}  // namespace

const Nat& limbBits() {
  return limbBitsValue.get();
}

const Nat& limbBase() {
  return limbBaseValue.get();
}

const bool& fromNatZeroChecks() {
  return fromNatZeroChecksValue.get();
}

}  // namespace QZBrastovin::Precision

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Precision(bool builtin) {
  namespace P = QZBrastovin::Precision;
  return QZBrastovin::core::initializeModule(
      moduleState, builtin, "QZBrastovin.Precision", {initialize_QZBrastovin_core}, [] {
        P::limbBitsValue.set(QZBrastovin::core::Nat(32));
        P::limbBaseValue.set(QZBrastovin::core::Nat(std::uint64_t{1} << 32));
        // The printers and equalities are plain functions, so
        // nothing is built for them between these constants.
        P::fromNatZeroChecksValue.set(true);
      });
}
