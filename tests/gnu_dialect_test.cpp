// Nat and Int from 128-bit integers, in a GNU-dialect build where the compiler counts them as
// integral types: every value exact, the ones that fit the word still inline.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace {

using QZBrastovin::core::Int;
using QZBrastovin::core::Nat;
// __extension__ keeps pedantic warnings quiet about naming the nonstandard 128-bit types; the
// aliases are used in every case table below.
__extension__ using U128 = unsigned __int128;
__extension__ using I128 = __int128;

// The build fails here, not a test, when std::integral rejects the 128-bit types, as a strict ISO
// mode of the standard library may do.
static_assert(std::integral<U128> && std::signed_integral<I128>,
              "this program is meant for a GNU-dialect build");
// The word types keep their non-throwing constructor; a 128-bit one may need the heap.
static_assert(std::is_nothrow_constructible_v<Nat, std::uint64_t>);
static_assert(std::is_nothrow_constructible_v<Int, std::int64_t>);
// Negated asserts: a 128-bit constructor marked noexcept fails the build, even though many 128-bit
// values fit a single word.
static_assert(!std::is_nothrow_constructible_v<Nat, U128>);
static_assert(!std::is_nothrow_constructible_v<Int, I128>);

// Complementing zero sets all 128 bits, giving 2^128 - 1.
constexpr U128 kU128Max = ~U128{0};
// The unsigned shift clears the top bit before the cast, so 2^127 - 1 is reached with no signed
// overflow.
constexpr I128 kI128Max = static_cast<I128>(kU128Max >> 1);
// Reaches -2^127 without ever forming +2^127, which the signed type cannot hold.
constexpr I128 kI128Min = -kI128Max - 1;

TEST(WideIntegers, UnsignedValuesConvertExactly) {
  struct Case {
    U128 value;
    const char* decimal;
    bool fitsWord;
  };
  // fitsWord turns false first at 2^64, one past the uint64 maximum; 2^70 + 5 checks that the low
  // bits survive beside the high ones.
  const Case cases[] = {
      {0, "0", true},
      {42, "42", true},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615", true},
      {U128{1} << 64, "18446744073709551616", false},
      {U128{1} << 70, "1180591620717411303424", false},
      {(U128{1} << 70) + 5, "1180591620717411303429", false},
      {U128{1} << 127, "170141183460469231731687303715884105728", false},
      {kU128Max, "340282366920938463463374607431768211455", false},
  };
  for (const Case& c : cases) {
    // Copy-initialisation goes through the implicit constructor taking the 128-bit value.
    const Nat n = c.value;
    EXPECT_EQ(n.toDecimal(), c.decimal);
    // Parsing the expected text must give an equal Nat, so printing and parsing are checked
    // against each other.
    EXPECT_EQ(n, Nat::fromDecimal(c.decimal)) << c.decimal;
    EXPECT_EQ(n.fitsWord(), c.fitsWord) << c.decimal;
    // Int built from the Nat keeps even 2^128 - 1, a value no signed 128-bit integer can hold.
    EXPECT_EQ(Int(n).toDecimal(), c.decimal);
  }
}

// A negative one is no natural number and throws like any other negative value.
TEST(WideIntegers, SignedValuesConvertExactly) {
  struct Case {
    I128 value;
    const char* decimal;
    // Refers to Int's int64 range: -2^63 and 2^63 - 1 still fit, and one step past either end does
    // not.
    bool intFitsWord;
  };
  const Case cases[] = {
      {0, "0", true},
      {-1, "-1", true},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", true},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807", true},
      {I128{std::numeric_limits<std::int64_t>::min()} - 1, "-9223372036854775809", false},
      {I128{std::numeric_limits<std::int64_t>::max()} + 1, "9223372036854775808", false},
      {-(I128{1} << 64), "-18446744073709551616", false},
      {-(I128{1} << 70), "-1180591620717411303424", false},
      {kI128Min, "-170141183460469231731687303715884105728", false},
      {kI128Max, "170141183460469231731687303715884105727", false},
  };
  for (const Case& c : cases) {
    const Int i = c.value;
    EXPECT_EQ(i.toDecimal(), c.decimal);
    EXPECT_EQ(i, Int::fromDecimal(c.decimal)) << c.decimal;
    EXPECT_EQ(i.fitsWord(), c.intFitsWord) << c.decimal;
    // Only values of zero or more are converted to Nat.
    if (c.value >= 0) {
      const Nat n = c.value;
      EXPECT_EQ(n.toDecimal(), c.decimal);
      EXPECT_EQ(n, Nat::fromDecimal(c.decimal)) << c.decimal;
    } else {
      // Braces make this an expression building a temporary; the negative value throws before any
      // Nat exists.
      EXPECT_THROW(Nat{c.value}, std::invalid_argument) << c.decimal;
    }
  }
}

}  // namespace
