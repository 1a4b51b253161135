// Raw exact rationals: never reduced, zero denominators carried, exact at any size, printed
// by the record printer and compared field by field.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QZBrastovin/QZBrastovin.hpp>
#include "tests/TestText.hpp"

namespace core = QZBrastovin::core;

namespace {

using test_text::lines;
using test_text::minusTenTo;
using test_text::tenTo;

using core::Int;
using core::Nat;
using QZBrastovin::Foundation::Exact::RationalRaw;
namespace E = QZBrastovin::Foundation::Exact;

class ExactTest : public ::testing::Test {
 protected:
  // Each test builds the exact-arithmetic module first, and a failed build stops the test.
  void SetUp() override { ASSERT_TRUE(initialize_QZBrastovin_Foundation_Exact(true).ok()); }
};

// This builds a small rational from machine integers. A zero denominator is allowed here.
RationalRaw q(std::int64_t n, std::uint64_t d) {
  return RationalRaw{Int(n), Nat(d)};
}

RationalRaw big(const std::string& n, const std::string& d) {
  return RationalRaw{Int::fromDecimal(n), Nat::fromDecimal(d)};
}

// Both fields are shown as stored, with no reduction, so "4/4" and "1/1" read differently.
std::string text(const RationalRaw& r) {
  return r.numerator.toDecimal() + "/" + r.denominator.toDecimal();
}

// Precedence defaults to 0, and the default render width applies.
std::string render(const RationalRaw& r, const Nat& precedence = 0) {
  return core::render(E::instReprRationalRaw(r, precedence));
}

const std::string kTenTo30 = tenTo(30);

// valid is true exactly when the denominator is non-zero, whatever the numerator, even when it is
// zero or wide.
TEST_F(ExactTest, ValidLooksOnlyAtTheDenominator) {
  EXPECT_TRUE(E::valid(q(0, 1)));
  EXPECT_TRUE(E::valid(q(0, 5)));
  EXPECT_TRUE(E::valid(big("-" + kTenTo30, kTenTo30)));
  EXPECT_FALSE(E::valid(q(5, 0)));
  EXPECT_FALSE(E::valid(q(0, 0)));
  EXPECT_FALSE(E::valid(big(kTenTo30, "0")));
}

// A denominator is a natural number: a negative built-in value is refused, never wrapped.
TEST_F(ExactTest, NegativeDenominatorIsRefused) {
  // Converting -2 to the natural-number denominator throws before any record is built.
  EXPECT_THROW((void)(RationalRaw{1, -2}), std::invalid_argument);
}

TEST_F(ExactTest, ArithmeticNeverReducesAndCarriesZeroDenominators) {
  struct Case {
    const char* what;
    RationalRaw result;
    std::string expected;
  };
  // The sum is built as (a*d + c*b)/(b*d), for example 1/3 + 1/6 = (6 + 3)/18 = 9/18, and with
  // zero denominators 1/0 + 1/0 = (0 + 0)/0. Products multiply the fields pairwise, and neg flips
  // only the numerator's sign, so 0 stays 0.
  const std::vector<Case> cases = {
      {"1/2 + 1/2", E::addRaw(q(1, 2), q(1, 2)), "4/4"},
      {"1/3 + 1/6", E::addRaw(q(1, 3), q(1, 6)), "9/18"},
      {"1/2 + -1/2", E::addRaw(q(1, 2), q(-1, 2)), "0/4"},
      {"1/0 + 1/2", E::addRaw(q(1, 0), q(1, 2)), "2/0"},
      {"1/0 + 1/0", E::addRaw(q(1, 0), q(1, 0)), "0/0"},
      {"1/2 * 2/1", E::mulRaw(q(1, 2), q(2, 1)), "2/2"},
      {"2/3 * 3/2", E::mulRaw(q(2, 3), q(3, 2)), "6/6"},
      {"-3/4 * -3/4", E::mulRaw(q(-3, 4), q(-3, 4)), "9/16"},
      {"5/0 * 0/7", E::mulRaw(q(5, 0), q(0, 7)), "0/0"},
      {"1/2 * 3/0", E::mulRaw(q(1, 2), q(3, 0)), "3/0"},
      {"-(0/3)", E::neg(q(0, 3)), "0/3"},
      {"-(-3/4)", E::neg(q(-3, 4)), "3/4"},
      {"-(3/0)", E::neg(q(3, 0)), "-3/0"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.result), c.expected) << c.what;
}

TEST_F(ExactTest, WideValuesStayExact) {
  const std::string tenTo60 = tenTo(60);
  const RationalRaw a = big("-" + kTenTo30, "1");
  const RationalRaw b = big(kTenTo30, "3");
  EXPECT_EQ(text(E::neg(a)), kTenTo30 + "/1");
  // Negating twice restores both fields exactly.
  EXPECT_TRUE(E::instBEqRationalRaw(E::neg(E::neg(a)), a));
  // -10^30 * 3 + 10^30 * 1 over 3.
  EXPECT_EQ(text(E::addRaw(a, b)), "-2" + std::string(30, '0') + "/3");
  EXPECT_EQ(text(E::mulRaw(a, b)), "-" + tenTo60 + "/3");
  EXPECT_EQ(text(E::mulRaw(big(kTenTo30, kTenTo30), big(kTenTo30, kTenTo30))),
            tenTo60 + "/" + tenTo60);
  // Crossing the machine word in both directions: 2^63 - 1 over 2^64 - 1, doubled.
  const RationalRaw edge = big("9223372036854775807", "18446744073709551615");
  // Both fields of the sum go past 64 bits. The denominator is (2^64 - 1) squared.
  EXPECT_EQ(text(E::addRaw(edge, edge)),
            "340282366920938463408034375210639556610/"
            "340282366920938463426481119284349108225");
  // The numerators cancel to 0 but the squared denominator stays, since nothing is reduced.
  EXPECT_EQ(text(E::addRaw(E::neg(edge), edge)), "0/340282366920938463426481119284349108225");
}

TEST_F(ExactTest, EqualityComparesBothFieldsExactly) {
  struct Case {
    RationalRaw a;
    RationalRaw b;
    bool equal;
  };
  // Equal values in different forms compare unequal, for example 1/2 against 2/4. Only identical
  // fields are equal, including 3/0 with itself.
  const std::vector<Case> cases = {
      {q(1, 2), q(2, 4), false},
      {q(4, 4), q(1, 1), false},
      {q(0, 4), q(0, 2), false},
      {q(1, 2), q(1, 3), false},
      {q(3, 2), q(2, 2), false},
      {q(3, 0), q(3, 0), true},
      {E::addRaw(q(1, 2), q(1, 3)), E::addRaw(q(1, 2), q(1, 3)), true},
      {big(kTenTo30, kTenTo30), big(kTenTo30, kTenTo30), true},
      {big(kTenTo30, kTenTo30), big(kTenTo30, kTenTo30 + "1"), false},
  };
  for (const Case& c : cases) {
    // Equality is checked in both argument orders.
    EXPECT_EQ(E::instBEqRationalRaw(c.a, c.b), c.equal) << text(c.a) << " vs " << text(c.b);
    EXPECT_EQ(E::instBEqRationalRaw(c.b, c.a), c.equal) << text(c.b) << " vs " << text(c.a);
  }
}

TEST_F(ExactTest, PrintsAsARecordIgnoringThePrecedence) {
  EXPECT_EQ(render(q(-3, 4)), "{ numerator := -3, denominator := 4 }");
  // Precedence 1024 adds no parentheses, and a zero denominator prints as stored.
  EXPECT_EQ(render(q(-3, 4), 1024), "{ numerator := -3, denominator := 4 }");
  EXPECT_EQ(render(q(0, 0)), "{ numerator := 0, denominator := 0 }");
  EXPECT_EQ(render(big(kTenTo30, kTenTo30)),
            "{ numerator := " + kTenTo30 + ", denominator := " + kTenTo30 + " }");
  EXPECT_EQ(RationalRaw::ctorIdx(q(1, 2)), Nat(0));
}

TEST_F(ExactTest, BreaksExactlyPastOneHundredTwentyColumns) {
  const std::string tenTo42 = tenTo(42);
  const std::string fitting = render(big(tenTo42, tenTo42));
  EXPECT_EQ(fitting, "{ numerator := " + tenTo42 + ", denominator := " + tenTo42 + " }");
  // Each field has 43 digits, so the flat form is 15 + 43 + 17 + 43 + 2 = 120 columns.
  EXPECT_EQ(fitting.size(), 120U);

  const std::string tenTo43 = tenTo(43);
  // A 44-digit numerator makes the flat form 121 columns, so it breaks into 15 + 44 + 1 = 60 and
  // 17 + 43 + 2 = 62 columns.
  const std::vector<std::string> broken = lines(render(big(tenTo43, tenTo42)));
  ASSERT_EQ(broken.size(), 2U);
  EXPECT_EQ(broken[0], "{ numerator := " + tenTo43 + ",");
  EXPECT_EQ(broken[1], "  denominator := " + tenTo42 + " }");
  EXPECT_EQ(broken[0].size(), 60U);
  EXPECT_EQ(broken[1].size(), 62U);

  // Even lines far past the width stay whole, with one field per line: 15 + 72 + 1 = 88 and 17 +
  // 61 + 2 = 80 columns.
  const std::vector<std::string> wide = lines(render(big(minusTenTo(70), tenTo(60))));
  ASSERT_EQ(wide.size(), 2U);
  EXPECT_EQ(wide[0], "{ numerator := -1" + std::string(70, '0') + ",");
  EXPECT_EQ(wide[1], "  denominator := 1" + std::string(60, '0') + " }");
  EXPECT_EQ(wide[0].size(), 88U);
  EXPECT_EQ(wide[1].size(), 80U);
}

}  // namespace
