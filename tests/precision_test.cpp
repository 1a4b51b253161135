// Precision records and limb arithmetic: known results, differential checks against GMP (limbs
// below 2^32) and against straightforward recursive versions of the operations (limbs of any
// size), printing, equality, module constants and million-limb inputs on a small stack.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <QZBrastovin/Precision.hpp>
#include <QZBrastovin/core/Mpz.hpp>
#include <QZBrastovin/core/Repr.hpp>
#include "SmallStack.hpp"

namespace core = QZBrastovin::core;

namespace QZBrastovin::core {
// Readable failure messages for naturals and limb sequences.
void PrintTo(const Nat& n, std::ostream* os) {
  *os << n.toDecimal();
}
}  // namespace QZBrastovin::core

namespace {

namespace P = QZBrastovin::Precision;
using core::List;
using core::Nat;

// The limb base 2^32 and the largest normal limb 2^32 - 1, built as plain numbers rather than read
// from limbBase, which throws until the module initialiser has run.
const Nat B = Nat(std::uint64_t{1} << 32);
const Nat BM1 = Nat(std::uint64_t{0xffffffff});

// 2^e as a natural, for values such as 2^64 and 2^100 that no 64-bit word can hold.
Nat pow2(unsigned e) {
  return Nat(1) << e;
}

// ---- Reference versions: each operation as a plain recursion over the limbs, one call per
// limb, so only for small inputs ----
namespace reference {

// Needs a non-empty s; every caller here tests for emptiness before taking the tail.
List<Nat> tail(const List<Nat>& s) {
  return List<Nat>(s.begin() + 1, s.end());
}

List<Nat> cons(const Nat& head, List<Nat> rest) {
  rest.insert(rest.begin(), head);
  return rest;
}

// Trims the rest first, then drops s[0] only when it is zero and nothing is left above it: [0, 1,
// 0] trims its rest to [1], so the low 0 stays and the result is [0, 1].
List<Nat> trimHighZeros(const List<Nat>& s) {
  if (s.empty()) return {};
  List<Nat> t = trimHighZeros(tail(s));
  if (t.empty() && s[0].isZero()) return {};
  return cons(s[0], t);
}

// Limbs run low first; each step emits the sum modulo 2^32 and carries the quotient on. Once both
// inputs end, a nonzero carry becomes one limb taken modulo 2^32, so its higher bits are dropped:
// a carry of exactly 2^32 leaves [0]. Example: [2^32 - 1] + [1] gives s = 2^32, emitting 0 with
// carry 1, then [1], so [0, 1].
List<Nat> addCarry(const List<Nat>& a, const List<Nat>& b, const Nat& c) {
  if (a.empty() && b.empty()) return c.isZero() ? List<Nat>{} : List<Nat>{c % B};
  if (b.empty()) {
    const Nat s = a[0] + c;
    return cons(s % B, addCarry(tail(a), {}, s / B));
  }
  if (a.empty()) {
    const Nat s = b[0] + c;
    return cons(s % B, addCarry({}, tail(b), s / B));
  }
  const Nat s = a[0] + b[0] + c;
  return cons(s % B, addCarry(tail(a), tail(b), s / B));
}

// Trimming removes high zeros that either input brought in, so [5, 0] + [0] gives [5].
List<Nat> add(const List<Nat>& a, const List<Nat>& b) {
  return trimHighZeros(addCarry(a, b, 0));
}

// Unlike addCarry, a final nonzero carry is split into two limbs, carry mod 2^32 and carry div
// 2^32, and the high one is not reduced, so no bits are lost. Example: [2^32 - 1] times 2 gives p
// = 2^33 - 2, emitting 2^32 - 2 with carry 1, then [1, 0], so [2^32 - 2, 1, 0].
List<Nat> mulSmallCarry(const List<Nat>& a, const Nat& k, const Nat& c) {
  if (a.empty()) return c.isZero() ? List<Nat>{} : List<Nat>{c % B, c / B};
  const Nat p = a[0] * k + c;
  return cons(p % B, mulSmallCarry(tail(a), k, p / B));
}

// A zero factor returns empty at once; any other factor has the two end limbs trimmed when they
// are zero.
List<Nat> mulSmall(const List<Nat>& a, const Nat& k) {
  if (k.isZero()) return {};
  return trimHighZeros(mulSmallCarry(a, k, 0));
}

// Prepends n zero limbs, which multiplies the value by 2^(32n).
List<Nat> shiftLimbs(const Nat& n, const List<Nat>& a) {
  List<Nat> out(static_cast<std::size_t>(n.word()));
  out.insert(out.end(), a.begin(), a.end());
  return out;
}

// Schoolbook multiplication: the row for b[0] is a times b[0] shifted by `shift` limbs, then added
// to the rows for the rest of b at one limb further. Each sum goes through add, so a row's top
// limb of 2^64 or more loses bits exactly as the oversized-limb test expects of the library.
List<Nat> mulRows(const List<Nat>& a, const List<Nat>& b, const Nat& shift) {
  if (b.empty()) return {};
  const List<Nat> row = shiftLimbs(shift, mulSmall(a, b[0]));
  return add(row, mulRows(a, tail(b), shift + Nat(1)));
}

// Starts the rows at shift 0; a zero row comes back empty from mulSmall, so only zero padding is
// left for add and the final trim to remove.
List<Nat> mul(const List<Nat>& a, const List<Nat>& b) {
  return trimHighZeros(mulRows(a, b, 0));
}

// Digits come most significant first, and r is the remainder carried in from the digits above.
// Example: [1, 0] divided by 2 from r = 0: cur = 1 gives digit 0 and remainder 1, then cur = 2^32
// gives digit 2^31 and remainder 0, so ([0, 2^31], 0).
std::pair<List<Nat>, Nat> divSmallMSD(const List<Nat>& ds, const Nat& d, const Nat& r) {
  if (ds.empty()) return {{}, r};
  const Nat cur = r * B + ds[0];
  auto [qs, r2] = divSmallMSD(tail(ds), d, cur % d);
  return {cons(cur / d, qs), r2};
}

// A zero divisor gives no receipt. Otherwise the limbs are reversed into most-significant-first
// order for divSmallMSD, and its quotient is reversed back to low-first and trimmed.
std::optional<P::DivReceipt> divSmall(const List<Nat>& a, const Nat& d) {
  if (d.isZero()) return std::nullopt;
  const List<Nat> reversed(a.rbegin(), a.rend());
  auto [q, r] = divSmallMSD(reversed, d, 0);
  return P::DivReceipt{trimHighZeros(List<Nat>(q.rbegin(), q.rend())), r, d};
}

// Any nonzero n becomes exactly two limbs, n mod 2^32 and n div 2^32, with the high limb left
// unreduced: 5 gives [5, 0] and 2^64 gives [0, 2^32].
List<Nat> fromNat(const Nat& n) {
  if (n.isZero()) return {};
  return {n % B, n / B};
}

// Horner's rule from the low limb; a limb of 2^32 or more still counts at its full value.
Nat toNat(const List<Nat>& s) {
  if (s.empty()) return 0;
  return s[0] + B * toNat(tail(s));
}

}  // namespace reference

// ---- GMP helpers for limbs below 2^32 ----

using core::detail::Mpz;

// The value of a sequence whose limbs are all below 2^32.
Mpz valueOf(const List<Nat>& limbs) {
  // The cast below keeps only 32 bits, so EXPECT_LT flags any limb it would cut.
  std::vector<std::uint32_t> words;
  words.reserve(limbs.size());
  for (const Nat& limb : limbs) {
    EXPECT_LT(limb, B);
    words.push_back(static_cast<std::uint32_t>(limb.word()));
  }
  Mpz z;
  // Word order -1 puts the least significant 4-byte word first, matching the low-first limbs;
  // endianness 0 is the host's own and nails 0 uses every bit.
  mpz_import(z.get(), words.size(), -1, 4, 0, 0, words.data());
  return z;
}

Nat natOf(const Mpz& z) {
  return Nat::fromMpz(z.get());
}

// The base-2^32 digits of z, without high zeros, padded with zero limbs to `length`.
List<Nat> digitsOf(mpz_srcptr z, std::size_t length = 0) {
  // One word per 32 bits, rounded up, plus a spare, so the buffer is never empty even for zero,
  // for which mpz_export writes no words and count stays 0.
  std::vector<std::uint32_t> words((mpz_sizeinbase(z, 2) + 31) / 32 + 1);
  std::size_t count = 0;
  mpz_export(words.data(), &count, -1, 4, 0, 0, z);
  List<Nat> out(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
  // Padding lets the expected digits match results that keep high zero limbs, such as the
  // untrimmed addCarry and mulSmallCarry.
  if (out.size() < length) out.resize(length);
  return out;
}

Mpz sum(const Mpz& a, const Mpz& b) {
  Mpz r;
  mpz_add(r.get(), a.get(), b.get());
  return r;
}

// Limbs below 2^32, with a good share of 0 and 2^32 - 1, and sometimes trailing zeros.
List<Nat> randomNormalLimbs(std::mt19937_64& rng, std::size_t maxLength) {
  // The length is drawn from 0 to maxLength inclusive, so empty sequences occur.
  std::uniform_int_distribution<std::size_t> lengthOf(0, maxLength);
  List<Nat> s(lengthOf(rng));
  for (Nat& limb : s) {
    // About two limbs in five are the edge values 0 and 2^32 - 1, which drive carries and
    // trimming; the rest are uniform below 2^32.
    switch (rng() % 5) {
      case 0:
        limb = 0;
        break;
      case 1:
        limb = 0xffffffffu;
        break;
      default:
        limb = rng() & 0xffffffffu;
    }
  }
  // About one sequence in three gets up to two extra zero limbs on top, so trimming has something
  // to remove.
  if (rng() % 3 == 0) s.resize(s.size() + rng() % 3);
  return s;
}

// Any natural: small, near 2^32 and 2^64, and well beyond.
Nat randomAnyNat(std::mt19937_64& rng) {
  switch (rng() % 8) {
    case 0:
      return 0;
    case 1:
      return rng() % 16;
    case 2:
      // Just below the base: 2^32 - 1 or 2^32 - 2.
      return B - Nat(1 + rng() % 2);
    case 3:
      return B + Nat(rng() % 3);
    case 4:
      // 2^64 or 2^64 - 1, either side of the largest 64-bit word.
      return pow2(64) - Nat(rng() % 2);
    case 5:
      return rng();
    case 6:
      return (Nat(rng()) << 64) + Nat(rng());
    default:
      // A random word shifted up 60 to 139 bits, so results reach well beyond 128 bits.
      return (Nat(rng()) << (60 + rng() % 80)) + Nat(rng() & 0xffffffffu);
  }
}

List<Nat> randomAnyLimbs(std::mt19937_64& rng, std::size_t maxLength) {
  List<Nat> s(rng() % (maxLength + 1));
  // About half the limbs come from randomAnyNat, so oversized limbs of 2^32 and more turn up
  // often.
  for (Nat& limb : s) limb = rng() % 2 == 0 ? Nat(rng() & 0xffffffffu) : randomAnyNat(rng);
  if (rng() % 3 == 0) s.resize(s.size() + rng() % 3);
  return s;
}

// Renders limbs in decimal, for trace messages.
std::string show(const List<Nat>& s) {
  std::string out = "[";
  for (std::size_t i = 0; i < s.size(); ++i) out += (i ? ", " : "") + s[i].toDecimal();
  return out + "]";
}

// A failed ASSERT_EQ returns only from this helper, not from the calling test. Fields are compared
// one by one, so a failure names the field that differs.
void expectReceipt(const std::optional<P::DivReceipt>& got,
                   const std::optional<P::DivReceipt>& want) {
  ASSERT_EQ(got.has_value(), want.has_value());
  if (!got) return;
  EXPECT_EQ(got->quotient, want->quotient);
  EXPECT_EQ(got->remainder, want->remainder);
  EXPECT_EQ(got->divisor, want->divisor);
}

// ---- Known results ----

TEST(LimbArithmetic, KnownSequenceResults) {
  // Every `got` is computed while the table is built, so all the calls run before any check.
  struct Case {
    const char* what;
    List<Nat> got;
    List<Nat> want;
  };
  const Case cases[] = {
      {"trim [1,0,0]", P::trimHighZeros({1, 0, 0}), {1}},
      {"trim [0,1,0]", P::trimHighZeros({0, 1, 0}), {0, 1}},
      {"trim [0]", P::trimHighZeros({0}), {}},
      {"trim []", P::trimHighZeros({}), {}},
      {"addCarry [B-1] [1] 0", P::addCarry({BM1}, {1}, 0), {0, 1}},
      {"addCarry three limbs", P::addCarry({BM1, BM1, BM1}, {1}, 0), {0, 0, 0, 1}},
      {"addCarry [1,2] [3] 0", P::addCarry({1, 2}, {3}, 0), {4, 2}},
      {"addCarry [] [] 5", P::addCarry({}, {}, 5), {5}},
      {"addCarry [] [] 0", P::addCarry({}, {}, 0), {}},
      {"addCarry [] [] B", P::addCarry({}, {}, B), {0}},
      {"addCarry [] [] B+5", P::addCarry({}, {}, B + Nat(5)), {5}},
      {"addCarry [0] [0] 0", P::addCarry({0}, {0}, 0), {0}},
      {"addCarry [B] [] 0", P::addCarry({B}, {}, 0), {0, 1}},
      {"addCarry [2^64] [] 0", P::addCarry({pow2(64)}, {}, 0), {0, 0}},
      {"add [B-1,B-1] [1]", P::add({BM1, BM1}, {1}), {0, 0, 1}},
      {"add [5,0] [0]", P::add({5, 0}, {0}), {5}},
      {"add [0,0] []", P::add({0, 0}, {}), {}},
      {"mulSmallCarry [B-1] 2 0", P::mulSmallCarry({BM1}, 2, 0), {B - Nat(2), 1, 0}},
      {"mulSmallCarry [3] 2 0", P::mulSmallCarry({3}, 2, 0), {6}},
      {"mulSmallCarry [] 5 0", P::mulSmallCarry({}, 5, 0), {}},
      {"mulSmallCarry [] 5 7", P::mulSmallCarry({}, 5, 7), {7, 0}},
      {"mulSmallCarry [B-1,B-1] B-1 0",
       P::mulSmallCarry({BM1, BM1}, BM1, 0),
       {1, BM1, B - Nat(2), 0}},
      {"mulSmallCarry [] 1 2^64+5", P::mulSmallCarry({}, 1, pow2(64) + Nat(5)), {5, B}},
      {"mulSmall [B-1] 2", P::mulSmall({BM1}, 2), {B - Nat(2), 1}},
      {"mulSmall [5,6] 0", P::mulSmall({5, 6}, 0), {}},
      {"mulSmall [0,0] 3", P::mulSmall({0, 0}, 3), {}},
      {"shiftLimbs 2 [7]", P::shiftLimbs(2, {7}), {0, 0, 7}},
      {"shiftLimbs 0 [7]", P::shiftLimbs(0, {7}), {7}},
      {"shiftLimbs 3 []", P::shiftLimbs(3, {}), {0, 0, 0}},
      {"mulRows [5] [3] 2", P::mulRows({5}, {3}, 2), {0, 0, 15}},
      {"mulRows [1] [0] 3", P::mulRows({1}, {0}, 3), {}},
      {"mul [1,2] [3,0,4]", P::mul({1, 2}, {3, 0, 4}), {3, 6, 4, 8}},
      {"mul (2^64-1)^2", P::mul({BM1, BM1}, {BM1, BM1}), {1, 0, B - Nat(2), BM1}},
      {"mul [5] [0,3]", P::mul({5}, {0, 3}), {0, 15}},
      {"mul [] [1,2]", P::mul({}, {1, 2}), {}},
      {"mul [1,2] []", P::mul({1, 2}, {}), {}},
      {"mul [0] [5]", P::mul({0}, {5}), {}},
      {"fromNat 0", P::fromNat(0), {}},
      {"fromNat 5", P::fromNat(5), {5, 0}},
      {"fromNat B+5", P::fromNat(B + Nat(5)), {5, 1}},
      {"fromNat B", P::fromNat(B), {0, 1}},
      {"fromNat 2^64", P::fromNat(pow2(64)), {0, B}},
  };
  // SCOPED_TRACE tags any failure below with the case's label; the stream appends the result as
  // actually computed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want) << show(c.got);
  }
}

TEST(LimbArithmetic, KnownNaturalAndYesNoResults) {
  EXPECT_EQ(P::low(B + Nat(5)), Nat(5));
  EXPECT_EQ(P::high(B + Nat(5)), Nat(1));
  // high is not reduced: 2^64 splits into low 0 and high 2^32.
  EXPECT_EQ(P::high(pow2(64)), B);
  EXPECT_EQ(P::low(pow2(100) + Nat(7)), Nat(7));
  for (const Nat& n : {Nat(0), Nat(7), B + Nat(5), pow2(64) + Nat(3), pow2(200) - Nat(1)}) {
    EXPECT_TRUE(P::lowHighReconstructs(n)) << n.toDecimal();
    EXPECT_TRUE(P::toNatAddCarryEmptyChecks(n)) << n.toDecimal();
  }
  // The base itself, whose low part is 0 and high part 1.
  EXPECT_TRUE(P::toNatAddCarryEmptyChecks(B));

  EXPECT_EQ(P::toNat({}), Nat(0));
  EXPECT_EQ(P::toNat({5, 1}), B + Nat(5));
  EXPECT_EQ(P::toNat({5, 0, 0}), Nat(5));
  EXPECT_EQ(P::toNat({0, B}), pow2(64));

  // Stable for n means the first n limbs agree, each list cut to its own length: [5] and [5, 0]
  // agree on 1 limb but not on 2, and any lists agree on 0.
  EXPECT_TRUE(P::convergenceStable({1, 2, 3}, {1, 2, 4}, 2));
  EXPECT_FALSE(P::convergenceStable({1, 2, 3}, {1, 2, 4}, 3));
  EXPECT_TRUE(P::convergenceStable({5}, {5, 0}, 1));
  EXPECT_FALSE(P::convergenceStable({5}, {5, 0}, 2));
  EXPECT_TRUE(P::convergenceStable({1}, {2}, 0));
  EXPECT_TRUE(P::convergenceStable({}, {}, 5));
  // An n of 2^70 is beyond any length, so the whole lists are compared.
  EXPECT_FALSE(P::convergenceStable({5}, {5, 0}, pow2(70)));
  EXPECT_TRUE(P::convergenceStable({B, 1}, {B, 1}, pow2(70)));
}

TEST(LimbArithmetic, KnownDivisions) {
  using Pair = std::pair<List<Nat>, Nat>;
  EXPECT_EQ(P::divSmallMSD({1, 0}, 2, 0), (Pair{{0, pow2(31)}, 0}));
  EXPECT_EQ(P::divSmallMSD({}, 7, 4), (Pair{{}, 4}));
  // A zero divisor leaves every digit 0 and the remainder takes the whole value: 1 * 2^32 + 2.
  EXPECT_EQ(P::divSmallMSD({1, 2}, 0, 0), (Pair{{0, 0}, B + Nat(2)}));

  struct Case {
    List<Nat> a;
    Nat d;
    std::optional<P::DivReceipt> want;
  };
  // [3, 5] is 5 * 2^32 + 3 = 4 * (2^32 + 2^30) + 3, hence quotient [2^30, 1] and remainder 3; [0,
  // 0] trims to an empty quotient.
  const Case cases[] = {
      {{7}, 2, P::DivReceipt{{3}, 1, 2}},
      {{3, 5}, 4, P::DivReceipt{{pow2(30), 1}, 3, 4}},
      {{1, 1}, 2, P::DivReceipt{{pow2(31)}, 1, 2}},
      {{}, 5, P::DivReceipt{{}, 0, 5}},
      {{0, 0}, 7, P::DivReceipt{{}, 0, 7}},
      {{5}, 9, P::DivReceipt{{}, 5, 9}},
      {{5}, 0, std::nullopt},
      {{}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.a) + " / " + c.d.toDecimal());
    expectReceipt(P::divSmall(c.a, c.d), c.want);
  }
}

// Limbs of 2^32 and more: where carries and end limbs keep their bits and where they drop them.
TEST(LimbArithmetic, OversizedLimbsAndCarries) {
  // The top carry of addCarry is kept modulo 2^32; add truncates the same way.
  EXPECT_EQ(P::addCarry({pow2(96)}, {}, 0), (List<Nat>{0, 0}));
  // s = 2^70 + 4 + 2^65 emits 4; the carry 2^38 + 2^33 is a multiple of 2^32, so the top limb kept
  // modulo 2^32 is 0. Adding 2^36 to the carry puts 2^4 = 16 into it below.
  EXPECT_EQ(P::addCarry({pow2(70) + Nat(3)}, {1}, pow2(65)), (List<Nat>{4, 0}));
  EXPECT_EQ(P::addCarry({pow2(70) + Nat(3)}, {1}, pow2(65) + pow2(36)), (List<Nat>{4, 16}));
  // The limb 2^64 emits 0 with carry 2^32, which becomes 0 modulo 2^32; the value 2^96 vanishes
  // and the trim leaves nothing.
  EXPECT_EQ(P::add({0, pow2(64)}, {}), (List<Nat>{}));
  // mulSmallCarry keeps every bit in its two end limbs.
  EXPECT_EQ(P::mulSmallCarry({pow2(100)}, 1, 0), (List<Nat>{0, 0, pow2(36)}));
  EXPECT_EQ(P::mulSmall({1}, pow2(100) + pow2(40)), (List<Nat>{0, 256, pow2(36)}));
  // A row whose last limb is 2^64 or more loses its top when the rows are added.
  EXPECT_EQ(P::mul({1}, {pow2(100)}), (List<Nat>{0, 0, 0, 16}));
  EXPECT_EQ(P::mul({pow2(100)}, {1}), (List<Nat>{0, 0, 0, 16}));
  // Here the row is [0, 0, 2^66]; 2^66 carries 2^34 out, which is 0 modulo 2^32, so the whole
  // product is lost.
  EXPECT_EQ(P::mul({1}, {pow2(130)}), (List<Nat>{}));
  EXPECT_EQ(P::mul({1}, {pow2(130) + pow2(70)}), (List<Nat>{0, 0, 64}));
  // divSmall's quotient may hold a digit of 2^32 or more; its value is still a div d.
  expectReceipt(P::divSmall({0, pow2(40)}, 2), P::DivReceipt{{0, pow2(39)}, 0, 2});
  EXPECT_EQ(P::divSmallMSD({pow2(40), 1}, 3, 5), reference::divSmallMSD({pow2(40), 1}, 3, 5));
  // With divisor 0 the remainder after the first digit is 2 * 2^32 + 7, which is shifted up a limb
  // and added to 2^80.
  EXPECT_EQ(P::divSmallMSD({7, pow2(80)}, 0, 2),
            (std::pair<List<Nat>, Nat>{{0, 0}, (Nat(2) << 64) + (Nat(7) << 32) + pow2(80)}));
  EXPECT_EQ(P::toNat({pow2(100), pow2(64) - Nat(1), B}),
            pow2(100) + ((pow2(64) - Nat(1)) << 32) + (B << 64));
  // A zero row with a shift too large to hold still vanishes in the sum.
  EXPECT_EQ(P::mulRows({1}, {0}, pow2(70)), (List<Nat>{}));
  EXPECT_EQ(P::mulRows({0}, {pow2(70)}, pow2(70)), (List<Nat>{}));
}

// ---- Differential checks ----

TEST(LimbArithmetic, MatchesGmpOnLimbsBelowTheBase) {
  // A fixed seed makes any failure repeat on the next run.
  std::mt19937_64 rng(20240611);
  for (int round = 0; round < 400; ++round) {
    // Every tenth round draws inputs of up to 700 limbs; the rest stay short.
    const std::size_t maxLength = round % 10 == 0 ? 700 : 12;
    const List<Nat> a = randomNormalLimbs(rng, maxLength);
    const List<Nat> b = randomNormalLimbs(rng, maxLength);
    const Mpz A = valueOf(a), Bv = valueOf(b);
    SCOPED_TRACE(show(a) + " and " + show(b));

    EXPECT_EQ(P::toNat(a), natOf(A));
    EXPECT_EQ(P::add(a, b), digitsOf(sum(A, Bv).get()));
    const std::uint64_t c = rng() & 0xffffffffu;
    {
      Mpz expected = sum(A, Bv);
      mpz_add_ui(expected.get(), expected.get(), c);
      // addCarry is untrimmed, so the expected digits are padded to the longer input's length; a
      // carry out past it shows up in digitsOf itself.
      EXPECT_EQ(P::addCarry(a, b, c), digitsOf(expected.get(), std::max(a.size(), b.size())));
    }
    // The factors include 0, 1, a 32-bit value and a full 64-bit value, whose products with a limb
    // exceed 2^64.
    for (const std::uint64_t k : {std::uint64_t{0}, std::uint64_t{1}, rng() & 0xffffffffu, rng()}) {
      const std::uint64_t carry = round % 2 == 0 ? rng() : rng() & 0xffffffffu;
      Mpz product;
      mpz_set(product.get(), Mpz::of(Nat(k)).get());
      mpz_mul(product.get(), product.get(), A.get());
      // mulSmall is checked before the carry is added to the product.
      EXPECT_EQ(P::mulSmall(a, k), k == 0 ? List<Nat>{} : digitsOf(product.get()));
      mpz_add(product.get(), product.get(), Mpz::of(Nat(carry)).get());
      // Untrimmed: the length of a while the final carry is 0, else two limbs more.
      const bool fits =
          mpz_sizeinbase(product.get(), 2) <= 32 * a.size() || mpz_sgn(product.get()) == 0;
      EXPECT_EQ(P::mulSmallCarry(a, k, carry), digitsOf(product.get(), a.size() + (fits ? 0 : 2)));
    }
    {
      Mpz product;
      mpz_mul(product.get(), A.get(), Bv.get());
      EXPECT_EQ(P::mul(a, b), digitsOf(product.get()));
      const std::size_t shift = rng() % 4;
      List<Nat> shifted = digitsOf(product.get());
      // A zero product comes back empty from mulRows, with no shift zeros.
      if (!shifted.empty()) shifted.insert(shifted.begin(), shift, Nat(0));
      EXPECT_EQ(P::mulRows(a, b, shift), shifted);
    }
    // Divisors: 1, small, an odd 32-bit value, a 64-bit value with its top bit set, just over
    // 2^64, and the base itself.
    for (const Nat& d : {Nat(1), Nat(rng() % 1000 + 1), Nat((rng() & 0xffffffffu) | 1),
                         Nat(rng() | (std::uint64_t{1} << 63)), (Nat(rng()) << 64) + Nat(1), B}) {
      Mpz q, r;
      mpz_tdiv_qr(q.get(), r.get(), A.get(), Mpz::of(d).get());
      expectReceipt(P::divSmall(a, d), P::DivReceipt{digitsOf(q.get()), natOf(r), d});
      // Most significant digits first, with an incoming remainder below the divisor.
      const Nat incoming = Nat(rng()) % d;
      const List<Nat> msd(a.rbegin(), a.rend());
      Mpz whole = Mpz::of(incoming);
      mpz_mul_2exp(whole.get(), whole.get(), 32 * a.size());
      mpz_add(whole.get(), whole.get(), A.get());
      mpz_tdiv_qr(q.get(), r.get(), whole.get(), Mpz::of(d).get());
      const List<Nat> digits = digitsOf(q.get(), a.size());
      EXPECT_EQ(P::divSmallMSD(msd, d, incoming),
                (std::pair<List<Nat>, Nat>{List<Nat>(digits.rbegin(), digits.rend()), natOf(r)}));
    }
  }
}

TEST(LimbArithmetic, MatchesTheReferenceOnLimbsOfAnySize) {
  std::mt19937_64 rng(77);
  for (int round = 0; round < 1500; ++round) {
    // Lengths stay at most 6 because each reference level copies the tail of its input.
    const List<Nat> a = randomAnyLimbs(rng, 6);
    const List<Nat> b = randomAnyLimbs(rng, 6);
    const Nat c = randomAnyNat(rng);
    const Nat k = randomAnyNat(rng);
    const Nat shift = rng() % 3;
    SCOPED_TRACE(show(a) + " and " + show(b) + ", c " + c.toDecimal() + ", k " + k.toDecimal());

    EXPECT_EQ(P::trimHighZeros(a), reference::trimHighZeros(a));
    EXPECT_EQ(P::addCarry(a, b, c), reference::addCarry(a, b, c));
    EXPECT_EQ(P::add(a, b), reference::add(a, b));
    EXPECT_EQ(P::mulSmallCarry(a, k, c), reference::mulSmallCarry(a, k, c));
    EXPECT_EQ(P::mulSmall(a, k), reference::mulSmall(a, k));
    EXPECT_EQ(P::shiftLimbs(shift, a), reference::shiftLimbs(shift, a));
    EXPECT_EQ(P::mulRows(a, b, shift), reference::mulRows(a, b, shift));
    EXPECT_EQ(P::mul(a, b), reference::mul(a, b));
    // k may be 0 and c may be at least k here, cases the GMP check never reaches.
    EXPECT_EQ(P::divSmallMSD(a, k, c), reference::divSmallMSD(a, k, c));
    expectReceipt(P::divSmall(a, k), reference::divSmall(a, k));
    EXPECT_EQ(P::fromNat(c), reference::fromNat(c));
    EXPECT_EQ(P::toNat(a), reference::toNat(a));
    EXPECT_TRUE(P::lowHighReconstructs(c));
    EXPECT_TRUE(P::toNatAddCarryEmptyChecks(c));
    // convergenceStable is checked against comparing the first n limbs, each list cut to its own
    // length.
    const std::size_t n = rng() % 8;
    const List<Nat> aTaken(a.begin(),
                           a.begin() + static_cast<std::ptrdiff_t>(std::min(n, a.size())));
    const List<Nat> bTaken(b.begin(),
                           b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size())));
    EXPECT_EQ(P::convergenceStable(a, b, n), aTaken == bTaken);
    EXPECT_TRUE(P::convergenceStable(a, a, n));
  }
}

// ---- Million-limb inputs on a small stack: loops, not one stack frame per limb ----

TEST(LimbArithmetic, MillionLimbInputs) {
  // A small stack means any version that used one stack frame per limb would overflow here.
  test_stack::runOnSmallStack([] {
    constexpr std::size_t kLength = 1'000'000;
    std::mt19937_64 rng(5);
    List<Nat> a(kLength), b(kLength);
    for (Nat& limb : a) limb = rng() & 0xffffffffu;
    for (Nat& limb : b) limb = rng() & 0xffffffffu;
    // A top limb of 1 means a has no high zeros, so every trimmed result must keep its full
    // length.
    a.back() = 1;
    const Mpz A = valueOf(a), Bv = valueOf(b);

    EXPECT_EQ(P::toNat(a), natOf(A));
    EXPECT_EQ(P::add(a, b), digitsOf(sum(A, Bv).get()));
    {
      Mpz product;
      mpz_mul_ui(product.get(), A.get(), 0xfffffffbu);
      EXPECT_EQ(P::mulSmall(a, 0xfffffffbu), digitsOf(product.get()));
    }
    {
      Mpz q, r;
      mpz_tdiv_qr_ui(q.get(), r.get(), A.get(), 1000003u);
      expectReceipt(P::divSmall(a, 1000003u), P::DivReceipt{digitsOf(q.get()), natOf(r), 1000003u});
    }
    {
      List<Nat> padded = a;
      padded.resize(2 * kLength);
      // A million zero limbs on top trim away to a itself.
      EXPECT_EQ(P::trimHighZeros(padded), a);
      EXPECT_TRUE(P::convergenceStable(padded, a, kLength));
      // The padding is zero beyond a's last limb, so the lists differ at limb kLength + 1.
      EXPECT_FALSE(P::convergenceStable(padded, a, kLength + 1));
    }

    // One oversized limb sends every operation down its exact general path.
    List<Nat> odd = a;
    // Adding 2^40 to the lowest limb keeps the value easy to compute in GMP while making that limb
    // oversized.
    odd.front() = odd.front() + pow2(40);
    Mpz Odd = valueOf(a);
    mpz_add(Odd.get(), Odd.get(), Mpz::of(pow2(40)).get());
    EXPECT_EQ(P::toNat(odd), natOf(Odd));
    EXPECT_EQ(P::add(odd, b), digitsOf(sum(Odd, Bv).get()));
    {
      Mpz product;
      mpz_mul_ui(product.get(), Odd.get(), 7u);
      EXPECT_EQ(P::mulSmall(odd, 7u), digitsOf(product.get()));
      EXPECT_EQ(P::mul(odd, {7u}), digitsOf(product.get()));
    }
    {
      // The top limb 2^40 divides into a quotient digit of 2^32 or more, the rest below it.
      List<Nat> top = a;
      top.back() = pow2(40);
      Mpz Top = valueOf(a);  // a ends in the limb 1, which becomes 2^40
      // Replacing the top limb 1 by 2^40 adds (2^40 - 1) times 2^(32(kLength - 1)) to the value.
      mpz_add(Top.get(), Top.get(), Mpz::of((pow2(40) - Nat(1)) << (32 * (kLength - 1))).get());
      const std::optional<P::DivReceipt> receipt = P::divSmall(top, 3u);
      ASSERT_TRUE(receipt.has_value());
      Mpz q, r;
      mpz_tdiv_qr_ui(q.get(), r.get(), Top.get(), 3u);
      EXPECT_EQ(P::toNat(receipt->quotient), natOf(q));
      EXPECT_EQ(receipt->remainder, natOf(r));
      // Nothing is carried into the top digit, so its quotient digit is exactly 2^40 / 3 rounded
      // down.
      EXPECT_EQ(receipt->quotient.back(), pow2(40) / Nat(3));
    }
    // Zero divisor: every digit 0, the remainder takes the whole value.
    const auto [digits, remainder] = P::divSmallMSD(List<Nat>(a.rbegin(), a.rend()), 0, 0);
    EXPECT_EQ(digits, List<Nat>(kLength));
    EXPECT_EQ(remainder, natOf(A));
  });
}

// Limbs and carries far beyond a machine word over a million limbs: each of these takes
// time linear in its input, not one pass over a shrinking carry per limb.
TEST(LimbArithmetic, MillionLimbInputsWithGiantLimbsAndCarries) {
  test_stack::runOnSmallStack([] {
    constexpr std::size_t kLength = 1'000'000;
    // top is 2^(32 * kLength), one past the largest value the limbs can hold below the base.
    const Nat top = pow2(32 * kLength);
    const Nat repunit = (top - Nat(1)) / (B - Nat(1));  // every limb 1

    // Every limb 2^64 + 1: the value, read in either direction.
    const List<Nat> wide(kLength, pow2(64) + Nat(1));
    // Every limb is equal, so the value is the same whichever end is read first, and the
    // zero-divisor remainder must equal it.
    EXPECT_EQ(P::toNat(wide), repunit * (pow2(64) + Nat(1)));
    EXPECT_EQ(P::divSmallMSD(wide, 0, 0).second, repunit * (pow2(64) + Nat(1)));

    // A carry of a million limbs fills every limb with 2^32 - 1, its top kept modulo 2^32.
    List<Nat> expected(kLength, B - Nat(1));
    expected.push_back(5);
    // The carry's low million limbs are those of top - 1, all 2^32 - 1; what is left, 2^32 + 5, is
    // kept modulo 2^32 as 5.
    EXPECT_EQ(P::addCarry(List<Nat>(kLength), {}, top - Nat(1) + top * (B + Nat(5))), expected);

    // A first limb of a million limbs times 3 ends in the two end limbs 3 * 2^10 - 1 and 0.
    List<Nat> giantFirst(kLength);
    // Times 3 this is 3 * 2^(32n + 10) - 3: the low million limbs are those of top - 3, and 3 *
    // 2^10 - 1 is carried out, splitting into the end limbs 3071 and 0.
    giantFirst.front() = pow2(32 * kLength + 10) - Nat(1);
    expected.assign(kLength, B - Nat(1));
    expected.front() = B - Nat(3);
    expected.push_back(3 * 1024 - 1);
    expected.push_back(0);
    EXPECT_EQ(P::mulSmallCarry(giantFirst, 3, 0), expected);

    // The first row's giant top limb carries through every later row of ones; the sum keeps
    // its top modulo 2^32.
    List<Nat> ones(kLength, Nat(1));
    // The low limb 2^32 - 1 stays first; the rest, (2^32 + 9) times 2^(32(n - 1)), carries through
    // every later row of ones, leaving each limb 1, and its final 2^32 + 9 is kept modulo 2^32 as
    // 9.
    ones.front() = (B + Nat(9)) * top + (B - Nat(1));
    expected.assign(kLength, Nat(1));
    expected.front() = B - Nat(1);
    expected.push_back(9);
    EXPECT_EQ(P::mul({1}, ones), expected);
  });
}

// ---- Records ----

TEST(PrecisionRecords, PrintAsRecords) {
  using core::render;
  EXPECT_EQ(render(P::instReprFixed({false, {5, 0}, 0}, 0)),
            "{ negative := false, magnitude := [5, 0], fractionalLimbs := 0 }");
  EXPECT_EQ(render(P::instReprFixed({true, {}, 0}, 1024)),
            "{ negative := true, magnitude := [], fractionalLimbs := 0 }");
  EXPECT_EQ(render(P::instReprFixed({false, {pow2(64) + Nat(1)}, pow2(70)}, 0)),
            "{ negative := false, magnitude := [18446744073709551617], fractionalLimbs := "
            "1180591620717411303424 }");
  EXPECT_EQ(render(P::instReprDivReceipt({{3}, 1, 2}, 0)),
            "{ quotient := [3], remainder := 1, divisor := 2 }");
  EXPECT_EQ(render(P::instReprDivReceipt(*P::divSmall({}, 5), 0)),
            "{ quotient := [], remainder := 0, divisor := 5 }");

  const std::string limb = "4294967295";
  auto limbs = [&](int count, const std::string& separator) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? separator : "") + limb;
    return out;
  };
  // A long list wraps after eight limbs, and later lines are indented 16 spaces, the width of "
  // magnitude := [", so limbs line up under the bracket.
  EXPECT_EQ(render(P::instReprFixed({false, List<Nat>(12, BM1), 3}, 0)),
            "{ negative := false,\n"
            "  magnitude := [" +
                limbs(8, ", ") + ",\n" + std::string(16, ' ') + limbs(4, ", ") + "],\n" +
                "  fractionalLimbs := 3 }");
  // In a DivReceipt the continuation indent is 15 spaces, the width of "{ quotient := [".
  EXPECT_EQ(render(P::instReprDivReceipt({List<Nat>(20, BM1), 0, 1}, 0)),
            "{ quotient := [" + limbs(8, ", ") + ",\n" + std::string(15, ' ') + limbs(8, ", ") +
                ",\n" + std::string(15, ' ') + limbs(4, ", ") + "],\n" +
                "  remainder := 0,\n"
                "  divisor := 1 }");
  EXPECT_EQ(render(P::instReprPrecisionReceipt({4, 1, 3, {false, {}, 0}, true}, 0)),
            "{ workingLimbs := 4,\n"
            "  guardLimbs := 1,\n"
            "  stableLimbs := 3,\n"
            "  residual := { negative := false, magnitude := [], fractionalLimbs := 0 },\n"
            "  parity := true }");
}

TEST(PrecisionRecords, EqualityComparesEveryFieldAsItStands) {
  EXPECT_TRUE(P::instBEqFixed({false, {5, B}, 2}, {false, {5, B}, 2}));
  // Equality compares fields as they stand, with no trimming: [5] and [5, 0] differ though their
  // values agree.
  EXPECT_FALSE(P::instBEqFixed({false, {5}, 0}, {false, {5, 0}, 0}));
  EXPECT_FALSE(P::instBEqFixed({true, {}, 0}, {false, {}, 0}));
  EXPECT_FALSE(P::instBEqFixed({false, {}, pow2(70)}, {false, {}, pow2(70) + Nat(1)}));

  EXPECT_TRUE(P::instBEqDivReceipt({{1}, 1, 2}, {{1}, 1, 2}));
  EXPECT_FALSE(P::instBEqDivReceipt({{1}, 1, 2}, {{1, 0}, 1, 2}));
  EXPECT_FALSE(P::instBEqDivReceipt({{1}, 1, 2}, {{1}, 1, 3}));

  const P::PrecisionReceipt receipt{4, 1, 3, {false, {7}, 2}, true};
  EXPECT_TRUE(P::instBEqPrecisionReceipt(receipt, receipt));
  P::PrecisionReceipt otherParity = receipt;
  otherParity.parity = false;
  EXPECT_FALSE(P::instBEqPrecisionReceipt(receipt, otherParity));
  P::PrecisionReceipt otherResidual = receipt;
  otherResidual.residual.fractionalLimbs = 3;
  EXPECT_FALSE(P::instBEqPrecisionReceipt(receipt, otherResidual));
  P::PrecisionReceipt otherGuard = receipt;
  otherGuard.guardLimbs = 0;
  EXPECT_FALSE(P::instBEqPrecisionReceipt(receipt, otherGuard));

  // Each record has a single constructor, so its index is 0.
  EXPECT_EQ(P::Fixed::ctorIdx(receipt.residual), Nat(0));
  EXPECT_EQ(P::DivReceipt::ctorIdx({{}, 0, 1}), Nat(0));
  EXPECT_EQ(P::PrecisionReceipt::ctorIdx(receipt), Nat(0));
}

// ---- Module constants ----

TEST(PrecisionModule, ConstantsAreBuiltByTheInitialiser) {
  // This relies on no earlier test in this binary running the initialiser; only this test calls
  // it.
  EXPECT_THROW(P::limbBase(), std::logic_error);
  // The operations use the base as a built-in number and work before the initialiser.
  EXPECT_EQ(P::add({BM1}, {1}), (List<Nat>{0, 1}));
  ASSERT_TRUE(initialize_QZBrastovin_Precision(true).ok());
  EXPECT_EQ(P::limbBits(), Nat(32));
  EXPECT_EQ(P::limbBase(), B);
  EXPECT_TRUE(P::fromNatZeroChecks());
  // The construction log lists core first, then the Precision module, each once.
  EXPECT_EQ(core::constructionLog(), (std::vector<std::string>{"core", "QZBrastovin.Precision"}));
}

}  // namespace
