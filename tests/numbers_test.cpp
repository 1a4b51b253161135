// Nat and Int at and across the machine-word boundary, checked against GMP as a reference:
// values, the inline/big representation of every result, decimal text and its errors.
#include <gtest/gtest.h>
#include <iconv.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Mpz.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include "SmallStack.hpp"

namespace core = QZBrastovin::core;

// Counts heap allocations (C++ and GMP) while a test asks for it, to show that the word
// paths never reach the heap. Kept out of line so that memory checkers pair them up.
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};
void noteAllocation() {
  if (countingAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  noteAllocation();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

using core::Int;
using core::Nat;

// GMP numbers for reference computations.
using Ref = core::detail::Mpz;

Ref refOf(const char* decimal) {
  Ref r;
  mpz_set_str(r.get(), decimal, 10);
  return r;
}

std::string decimalOf(const Ref& r) {
  std::string text(mpz_sizeinbase(r.get(), 10) + 2, '\0');
  mpz_get_str(text.data(), 10, r.get());
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

// The value equals the reference and is inline exactly when it fits the word range.
void expectNat(const Nat& actual, const Ref& expected, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(actual.toDecimal(), decimalOf(expected));
  const bool fits = mpz_sizeinbase(expected.get(), 2) <= 64;
  EXPECT_EQ(actual.fitsWord(), fits);
  if (fits) {
    EXPECT_EQ(actual.word(), mpz_get_ui(expected.get()));
  }
  EXPECT_EQ(actual.bitLength(),
            mpz_sgn(expected.get()) == 0 ? 0 : mpz_sizeinbase(expected.get(), 2));
  EXPECT_EQ(mpz_cmp(Ref::of(actual).get(), expected.get()), 0);
}

void expectInt(const Int& actual, const Ref& expected, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(actual.toDecimal(), decimalOf(expected));
  const bool fits = mpz_fits_slong_p(expected.get()) != 0;
  EXPECT_EQ(actual.fitsWord(), fits);
  if (fits) {
    EXPECT_EQ(actual.word(), mpz_get_si(expected.get()));
  }
  EXPECT_EQ(actual.isNegative(), mpz_sgn(expected.get()) < 0);
  EXPECT_EQ(actual.isZero(), mpz_sgn(expected.get()) == 0);
  EXPECT_EQ(mpz_cmp(Ref::of(actual).get(), expected.get()), 0);
}

// Natural operands around 2^32, 2^63, 2^64 and 2^128, plus a value of several limbs.
const std::vector<const char*> kNatOperands = {
    "0",
    "1",
    "2",
    "3",
    "4294967296",                               // 2^32
    "9223372036854775808",                      // 2^63
    "18446744073709551614",                     // 2^64 - 2
    "18446744073709551615",                     // 2^64 - 1
    "18446744073709551616",                     // 2^64
    "18446744073709551617",                     // 2^64 + 1
    "36893488147419103232",                     // 2^65
    "340282366920938463463374607431768211455",  // 2^128 - 1
    "340282366920938463463374607431768211456",  // 2^128
    "123456789012345678901234567890123456789012345678901234567890",
};

// Integer operands around both ends of the int64 range and of the 64-bit magnitude.
const std::vector<const char*> kIntOperands = {
    "0",
    "1",
    "-1",
    "2",
    "-3",
    "4294967296",
    "-4294967296",
    "9223372036854775807",    // INT64_MAX
    "9223372036854775808",    // INT64_MAX + 1
    "-9223372036854775808",   // INT64_MIN
    "-9223372036854775809",   // INT64_MIN - 1
    "18446744073709551615",   // 2^64 - 1
    "18446744073709551616",   // 2^64
    "-18446744073709551616",  // -2^64
    "-123456789012345678901234567890123456789",
    "98765432109876543210987654321098765432109876543210",
};

std::string pairName(const char* a, const char* op, const char* b) {
  return std::string(a) + " " + op + " " + b;
}

TEST(NatArithmetic, MatchesGmpForEveryPairOfBoundaryOperands) {
  for (const char* x : kNatOperands) {
    for (const char* y : kNatOperands) {
      const Nat a = Nat::fromDecimal(x);
      const Nat b = Nat::fromDecimal(y);
      const Ref ra = refOf(x), rb = refOf(y);
      Ref sum, difference, product, quotient, remainder;
      mpz_add(sum.get(), ra.get(), rb.get());
      if (mpz_cmp(ra.get(), rb.get()) > 0) mpz_sub(difference.get(), ra.get(), rb.get());
      mpz_mul(product.get(), ra.get(), rb.get());
      if (mpz_sgn(rb.get()) == 0) {
        mpz_set(remainder.get(), ra.get());  // x / 0 = 0 and x % 0 = x
      } else {
        mpz_tdiv_qr(quotient.get(), remainder.get(), ra.get(), rb.get());
      }
      expectNat(a + b, sum, pairName(x, "+", y));
      expectNat(a - b, difference, pairName(x, "-", y));
      expectNat(a * b, product, pairName(x, "*", y));
      expectNat(a / b, quotient, pairName(x, "/", y));
      expectNat(a % b, remainder, pairName(x, "%", y));

      const int order = mpz_cmp(ra.get(), rb.get());
      EXPECT_EQ(a == b, order == 0) << pairName(x, "==", y);
      EXPECT_EQ(a <=> b, order <=> 0) << pairName(x, "<=>", y);
    }
  }
}

TEST(NatArithmetic, ShiftsMatchGmpAcrossTheWordBoundary) {
  const std::uint64_t counts[] = {0, 1, 31, 32, 33, 63, 64, 65, 128, 200};
  for (const char* x : kNatOperands) {
    for (std::uint64_t bits : counts) {
      const Nat a = Nat::fromDecimal(x);
      const Ref ra = refOf(x);
      Ref left, right;
      mpz_mul_2exp(left.get(), ra.get(), bits);
      mpz_tdiv_q_2exp(right.get(), ra.get(), bits);
      const std::string shift = std::to_string(bits);
      expectNat(a << bits, left, pairName(x, "<<", shift.c_str()));
      expectNat(a >> bits, right, pairName(x, ">>", shift.c_str()));
    }
  }
}

TEST(NatArithmetic, WordBoundaryCases) {
  const Nat max = std::numeric_limits<std::uint64_t>::max();
  const Nat two64 = Nat::fromDecimal("18446744073709551616");
  EXPECT_TRUE(max.fitsWord());
  EXPECT_FALSE(two64.fitsWord());
  EXPECT_EQ(max + 1, two64);
  EXPECT_EQ(two64 - 1, max);
  EXPECT_TRUE((two64 - 1).fitsWord());
  EXPECT_EQ(Nat(1) << 64, two64);
  EXPECT_EQ(Nat(1) << 32, Nat(std::uint64_t{1} << 32));
  EXPECT_EQ((two64 >> 32) >> 32, Nat(1));
  EXPECT_EQ(Nat(3) - Nat(5), Nat(0));
  EXPECT_EQ(max - two64, Nat(0));
  EXPECT_EQ(Nat(7) / Nat(0), Nat(0));
  EXPECT_EQ(Nat(7) % Nat(0), Nat(7));
  EXPECT_EQ(two64 % Nat(0), two64);
  EXPECT_EQ(max * max / max, max);  // through a two-word product and back
  EXPECT_TRUE((max * max / max).fitsWord());
  EXPECT_LT(max, two64);
  EXPECT_GT(two64 + 1, two64);
  EXPECT_EQ(Nat(0).bitLength(), 0u);
  EXPECT_EQ(max.bitLength(), 64u);
  EXPECT_EQ(two64.bitLength(), 65u);
}

TEST(IntArithmetic, MatchesGmpForEveryPairOfBoundaryOperands) {
  for (const char* x : kIntOperands) {
    const Int a = Int::fromDecimal(x);
    const Ref ra = refOf(x);
    Ref negated, absolute;
    mpz_neg(negated.get(), ra.get());
    mpz_abs(absolute.get(), ra.get());
    expectInt(-a, negated, std::string("-") + x);
    expectNat(a.magnitude(), absolute, std::string("|") + x + "|");
    for (const char* y : kIntOperands) {
      const Int b = Int::fromDecimal(y);
      const Ref rb = refOf(y);
      Ref sum, difference, product;
      mpz_add(sum.get(), ra.get(), rb.get());
      mpz_sub(difference.get(), ra.get(), rb.get());
      mpz_mul(product.get(), ra.get(), rb.get());
      expectInt(a + b, sum, pairName(x, "+", y));
      expectInt(a - b, difference, pairName(x, "-", y));
      expectInt(a * b, product, pairName(x, "*", y));

      const int order = mpz_cmp(ra.get(), rb.get());
      EXPECT_EQ(a == b, order == 0) << pairName(x, "==", y);
      EXPECT_EQ(a <=> b, order <=> 0) << pairName(x, "<=>", y);
    }
  }
}

TEST(IntArithmetic, Int64BoundaryCases) {
  const Int max = std::numeric_limits<std::int64_t>::max();
  const Int min = std::numeric_limits<std::int64_t>::min();
  EXPECT_TRUE(max.fitsWord());
  EXPECT_FALSE((max + 1).fitsWord());
  EXPECT_EQ((max + 1).toDecimal(), "9223372036854775808");
  EXPECT_EQ((min - 1).toDecimal(), "-9223372036854775809");
  EXPECT_EQ((max + 1) - 1, max);
  EXPECT_TRUE(((max + 1) - 1).fitsWord());
  EXPECT_EQ((-min).toDecimal(), "9223372036854775808");
  EXPECT_EQ(-(-min), min);
  EXPECT_TRUE((-(-min)).fitsWord());
  EXPECT_EQ((min * Int(-1)).toDecimal(), "9223372036854775808");
  EXPECT_EQ((min * min).toDecimal(), "85070591730234615865843651857942052864");
  EXPECT_EQ(min.magnitude(), Nat(std::uint64_t{1} << 63));
  EXPECT_TRUE(min.magnitude().fitsWord());
  EXPECT_LT(min - 1, min);
  EXPECT_GT(max + 1, max);
  EXPECT_LT(-(max * max), min);
}

TEST(IntArithmetic, FromNatKeepsTheValue) {
  for (const char* x : kNatOperands) {
    expectInt(Int(Nat::fromDecimal(x)), refOf(x), x);
    EXPECT_EQ(Int(Nat::fromDecimal(x)).magnitude(), Nat::fromDecimal(x)) << x;
  }
}

TEST(Decimal, RoundTripsAndLeadingZeros) {
  std::string huge = "9";
  for (int i = 0; i < 2000; ++i) huge += static_cast<char>('0' + (i * 7) % 10);
  for (const std::string& text :
       {std::string("18446744073709551615"), std::string("18446744073709551616"), huge}) {
    EXPECT_EQ(Nat::fromDecimal(text).toDecimal(), text);
    EXPECT_EQ(Int::fromDecimal(text).toDecimal(), text);
    EXPECT_EQ(Int::fromDecimal("-" + text).toDecimal(), "-" + text);
  }
  EXPECT_EQ(Nat::fromDecimal("000"), Nat(0));
  EXPECT_EQ(Nat::fromDecimal("0000000000000000000000000000042"), Nat(42));
  EXPECT_TRUE(Nat::fromDecimal("0000000000000000000000000000042").fitsWord());
  EXPECT_EQ(Nat::fromDecimal("00018446744073709551616"), Nat(1) << 64);
  EXPECT_EQ(Nat::fromDecimal("99999999999999999999").toDecimal(), "99999999999999999999");
  EXPECT_EQ(Int::fromDecimal("-0"), Int(0));
  EXPECT_EQ(Int::fromDecimal("-0009223372036854775808"),
            Int(std::numeric_limits<std::int64_t>::min()));
  EXPECT_TRUE(Int::fromDecimal("-9223372036854775808").fitsWord());
  EXPECT_FALSE(Int::fromDecimal("9223372036854775808").fitsWord());
}

TEST(Decimal, InvalidTextIsRejected) {
  for (const char* text : {"", "-", "-1", "+1", " 1", "1 ", "12a", "1_000", "0x10", "１"}) {
    EXPECT_THROW(Nat::fromDecimal(text), std::invalid_argument) << '"' << text << '"';
  }
  for (const char* text :
       {"", "-", "--1", "+1", "1-", " -1", "-a", "123456789012345678901234567890z"}) {
    EXPECT_THROW(Int::fromDecimal(text), std::invalid_argument) << '"' << text << '"';
  }
  try {
    Nat::fromDecimal("12a4");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Nat::fromDecimal"), std::string::npos) << message;
    EXPECT_NE(message.find("12a4"), std::string::npos) << message;
  }
}

// True when the text is well-formed UTF-8, as the C library's converter judges it.
bool isUtf8(const std::string& text) {
  const iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = text;
  std::string out(4 * text.size() + 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const bool whole =
      iconv(converter, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) &&
      inLeft == 0;
  iconv_close(converter);
  return whole;
}

// A text that Nat::fromDecimal (natural) or Int::fromDecimal rejects, with the exact message.
struct ParseErrorCase {
  bool natural;
  std::string text;
  std::string message;
};

// The message of the std::invalid_argument that parsing the text throws, read as what() is.
std::string parseErrorMessage(bool natural, const std::string& text) {
  try {
    if (natural) {
      Nat::fromDecimal(text);
    } else {
      Int::fromDecimal(text);
    }
    ADD_FAILURE() << "no exception for " << text;
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return {};
}

// The error names the whole offending character, and the message stays valid UTF-8 even for
// bytes that form no character: those are shown as \xNN.
TEST(Decimal, ErrorQuotesWholeCharacters) {
  const std::string ones(39, '1');
  const ParseErrorCase cases[] = {
      {true, "12a4", "Nat::fromDecimal: 'a' is not a decimal digit in \"12a4\""},
      {true, "1\xC3\xA9", "Nat::fromDecimal: '\xC3\xA9' is not a decimal digit in \"1\xC3\xA9\""},
      {true, "\xEF\xBC\x90",
       "Nat::fromDecimal: '\xEF\xBC\x90' is not a decimal digit in \"\xEF\xBC\x90\""},
      {false, "-7\xF0\x9F\x98\x80",
       "Int::fromDecimal: '\xF0\x9F\x98\x80' is not a decimal digit in \"-7\xF0\x9F\x98\x80\""},
      {true, "5\xEF\xBC", "Nat::fromDecimal: '\\xef' is not a decimal digit in \"5\\xef\\xbc\""},
      {false, "-\xBCz", "Int::fromDecimal: '\\xbc' is not a decimal digit in \"-\\xbcz\""},
      {true, "\xC0\x80", "Nat::fromDecimal: '\\xc0' is not a decimal digit in \"\\xc0\\x80\""},
      {false, "\xED\xA0\x80",
       "Int::fromDecimal: '\\xed' is not a decimal digit in \"\\xed\\xa0\\x80\""},
      // The shortened text ends before a character that would run past its 40 bytes.
      {true, ones + "\xC3\xA9",
       "Nat::fromDecimal: '\xC3\xA9' is not a decimal digit in \"" + ones + "...\""},
  };
  ASSERT_FALSE(isUtf8("5\xEF\xBC"));
  for (const ParseErrorCase& c : cases) {
    const std::string message = parseErrorMessage(c.natural, c.text);
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(isUtf8(message)) << message;
  }
}

// NUL, the other control characters, the quote and the backslash are written with the text
// printer's escapes, both as the offending character and inside the quoted text, so that no
// NUL cuts what() short, no control character reaches a log or a terminal, and the quoted
// text cannot end early. The 40 bytes shown count bytes of the input, and an escape is shown
// whole or not at all.
TEST(Decimal, ErrorEscapesControlCharactersQuotesAndBackslashes) {
  using namespace std::string_literals;
  const std::string ones(38, '1');
  const ParseErrorCase cases[] = {
      {true, "12\0"s, R"(Nat::fromDecimal: '\x00' is not a decimal digit in "12\x00")"},
      {true, "1a\0z"s, R"(Nat::fromDecimal: 'a' is not a decimal digit in "1a\x00z")"},
      {false, "-\0"s, R"(Int::fromDecimal: '\x00' is not a decimal digit in "-\x00")"},
      {true, "4\n", R"(Nat::fromDecimal: '\n' is not a decimal digit in "4\n")"},
      {false, "-7 \n", R"(Int::fromDecimal: ' ' is not a decimal digit in "-7 \n")"},
      {false, "-\t1", R"(Int::fromDecimal: '\t' is not a decimal digit in "-\t1")"},
      {true, "x\t", R"(Nat::fromDecimal: 'x' is not a decimal digit in "x\t")"},
      {true, "1\x1b[31m", R"(Nat::fromDecimal: '\x1b' is not a decimal digit in "1\x1b[31m")"},
      {false, "-m\x1b", R"(Int::fromDecimal: 'm' is not a decimal digit in "-m\x1b")"},
      {true, "\x7fz", R"(Nat::fromDecimal: '\x7f' is not a decimal digit in "\x7fz")"},
      {false, "-.\x7f", R"(Int::fromDecimal: '.' is not a decimal digit in "-.\x7f")"},
      {true, "1\"2", R"(Nat::fromDecimal: '\"' is not a decimal digit in "1\"2")"},
      {false, "-a\"", R"(Int::fromDecimal: 'a' is not a decimal digit in "-a\"")"},
      {true, "1\\2", R"(Nat::fromDecimal: '\\' is not a decimal digit in "1\\2")"},
      {true, "b\\", R"(Nat::fromDecimal: 'b' is not a decimal digit in "b\\")"},
      // The 40 bytes shown count bytes of the input, each escape shown whole before the cut.
      {true, ones + "\"\"9",
       R"(Nat::fromDecimal: '\"' is not a decimal digit in ")" + ones + R"(\"\"...")"},
      {true, ones + "1\x1b\n",
       R"(Nat::fromDecimal: '\x1b' is not a decimal digit in ")" + ones + R"(1\x1b...")"},
  };
  for (const ParseErrorCase& c : cases) {
    // what() read as a C string: the message compares whole only when no NUL cut it short.
    const std::string message = parseErrorMessage(c.natural, c.text);
    EXPECT_EQ(message, c.message);
    for (char byte : message) {
      const auto code = static_cast<unsigned char>(byte);
      EXPECT_TRUE(code >= 0x20 && code != 0x7f) << message;
    }
  }
}

TEST(Representation, CopiesShareAndMovesLeaveZero) {
  const Nat big = Nat::fromDecimal("340282366920938463463374607431768211456");
  Nat copy = big;
  EXPECT_EQ(copy, big);
  const Nat& self = copy;
  copy = self;  // self-assignment keeps the value alive
  EXPECT_EQ(copy, big);
  Nat moved = std::move(copy);
  EXPECT_TRUE(copy.isZero());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved, big);
  Nat target = 5;
  target = std::move(moved);
  EXPECT_TRUE(moved.isZero());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(target, big);

  const Int negative = -Int(big);
  Int intCopy = negative;
  Int intMoved = std::move(intCopy);
  EXPECT_TRUE(intCopy.isZero());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(intMoved, negative);
  EXPECT_EQ(intMoved.magnitude(), big);

  // Mpz round trip of a shared value leaves the original untouched.
  Ref r = Ref::of(big);
  mpz_add_ui(r.get(), r.get(), 1);
  EXPECT_EQ(Nat::fromMpz(r.get()), big + 1);
  EXPECT_EQ(big.toDecimal(), "340282366920938463463374607431768211456");
}

TEST(Representation, BigConstantCopiedFromManyThreads) {
  const Nat constant = Nat(1) << 300;
  const Int negative = -Int(constant);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        Nat copy = constant;
        Int other = negative;
        Nat magnitude = other.magnitude();
        if (copy != magnitude) std::abort();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(constant, Nat(1) << 300);
  EXPECT_EQ(negative.magnitude(), constant);
}

TEST(Representation, MillionLimbValuesNeedNoDeepStack) {
  test_stack::runOnSmallStack([] {
    const std::uint64_t bits = 64ull * 1000000;
    const Nat huge = (Nat(1) << bits) - 1;
    EXPECT_EQ(huge.bitLength(), bits);
    EXPECT_EQ(huge >> (bits - 1), Nat(1));
    EXPECT_EQ((huge + 1) >> bits, Nat(1));
    EXPECT_EQ(huge % (Nat(1) << 64), Nat(std::numeric_limits<std::uint64_t>::max()));
    const Int negative = -Int(huge);
    EXPECT_LT(negative, Int(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(negative + Int(huge), Int(0));
    EXPECT_TRUE((negative + Int(huge)).fitsWord());
    EXPECT_EQ((Int(huge) * negative).magnitude(), huge * huge);
  });
}

// Allocations made by the operations in `body`, C++ and GMP together.
template <class Body>
long allocationsDuring(Body body) {
  void* (*gmpAllocate)(std::size_t);
  void* (*gmpReallocate)(void*, std::size_t, std::size_t);
  void (*gmpFree)(void*, std::size_t);
  mp_get_memory_functions(&gmpAllocate, &gmpReallocate, &gmpFree);
  static void* (*originalAllocate)(std::size_t) = nullptr;
  static void* (*originalReallocate)(void*, std::size_t, std::size_t) = nullptr;
  originalAllocate = gmpAllocate;
  originalReallocate = gmpReallocate;
  mp_set_memory_functions(
      [](std::size_t size) {
        noteAllocation();
        return originalAllocate(size);
      },
      [](void* memory, std::size_t oldSize, std::size_t newSize) {
        noteAllocation();
        return originalReallocate(memory, oldSize, newSize);
      },
      gmpFree);
  allocations = 0;
  countingAllocations = true;
  body();
  countingAllocations = false;
  mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree);
  return allocations;
}

TEST(Representation, WordPathsNeverAllocate) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  const long wordAllocations = allocationsDuring([&] {
    Nat n = max;                                  // 2^64 - 1
    n = n - 1 + 1;                                // 2^64 - 1
    n = n / 3 * 3 % Nat(0) - Nat(5) + (n >> 63);  // 2^64 - 5
    n = ((Nat(1) << 63) >> 31) << 30;             // 2^62
    Nat copy = n;
    n = std::move(copy);
    Int i = min;
    i = -(i + 1) + Int(5) * Int(-3);  // 2^63 - 16
    i = Int(n) - i.magnitude();       // 2^62 - 2^63 + 16
    Int copied = i;
    if (copied != i || n.isZero() || i > Int(0)) std::abort();
    (void)Nat(12345).toDecimal().size();  // short text needs no heap either
  });
  EXPECT_EQ(wordAllocations, 0);
  // The counter does see the step beyond the word.
  EXPECT_GT(allocationsDuring([&] { (void)(Nat(max) + 1); }), 0);
  EXPECT_GT(allocationsDuring([&] { (void)(-Int(min)); }), 0);
}

TEST(NatConversion, NegativeValuesThrowWhateverTheirType) {
  EXPECT_THROW(Nat(-1), std::invalid_argument);
  EXPECT_THROW(Nat(static_cast<signed char>(-2)), std::invalid_argument);
  EXPECT_THROW(Nat(short{-3}), std::invalid_argument);
  EXPECT_THROW(Nat(-4L), std::invalid_argument);
  // Parenthesised, so that the statement is an expression and not a declaration of min.
  EXPECT_THROW((Nat(std::numeric_limits<std::int64_t>::min())), std::invalid_argument);
  EXPECT_THROW(Nat::fromMpz(refOf("-1").get()), std::invalid_argument);
  EXPECT_THROW(Nat::fromMpz(refOf("-18446744073709551617").get()), std::invalid_argument);
  // Zero and the largest values of the signed types are naturals like any other.
  EXPECT_EQ(Nat(0), Nat(0u));
  EXPECT_EQ(Nat(std::numeric_limits<std::int64_t>::max()), Nat((std::uint64_t{1} << 63) - 1));
  EXPECT_EQ(Nat(static_cast<signed char>(127)), Nat(127u));
}

// GMP holds a number's limb count in an int and aborts beyond it; such a result is refused
// with std::length_error before GMP is called.
TEST(NatArithmetic, ResultsTooLargeForGmpThrowLengthError) {
  EXPECT_THROW(Nat(1) << (1ull << 37), std::length_error);
  EXPECT_THROW((Nat(1) << 64) << (1ull << 37), std::length_error);
  EXPECT_THROW(Nat(1) << std::numeric_limits<std::uint64_t>::max(), std::length_error);
  EXPECT_NO_THROW(core::detail::requireGmpLimbs(INT_MAX));
  EXPECT_THROW(core::detail::requireGmpLimbs(std::size_t{INT_MAX} + 1), std::length_error);
}

}  // namespace
