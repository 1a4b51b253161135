// The proof-only modules: the equal-order collection and their constructor codes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <QZBrastovin/QZBrastovin.hpp>

namespace core = QZBrastovin::core;

namespace {

using QZBrastovin::RankLHopital::collect;
using QZBrastovin::RankLHopital::EqualOrderData;

// With the fields 7, 10 and 3, collect hands 10 and then 3 to the function, so pairing yields (10,
// 3) and subtracting yields 10 - 3 = 7.
TEST(ProofOnly, CollectPassesSecondThenThirdFieldAndIgnoresTheFirst) {
  const EqualOrderData<core::Int> data{7, core::Int(10), core::Int(3)};
  auto pair = [](const core::Int& a, const core::Int& b) { return std::make_pair(a, b); };
  EXPECT_EQ(collect(pair, data), std::make_pair(core::Int(10), core::Int(3)));
  auto minus = [](const core::Int& a, const core::Int& b) { return a - b; };
  EXPECT_EQ(collect(minus, data), core::Int(7));
  // Only the first field changes here, to a thirty-digit number, and the difference stays 7, which
  // shows that the first field never reaches the function.
  const EqualOrderData<core::Int> otherFirst{
      core::Nat::fromDecimal("123456789012345678901234567890"), core::Int(10), core::Int(3)};
  EXPECT_EQ(collect(minus, otherFirst), core::Int(7));
}

TEST(ProofOnly, CollectWorksForAnyCoefficientType) {
  // The same holds for string coefficients: the 1 is dropped and the result is "lead" + "/" +
  // "trail".
  const EqualOrderData<std::string> data{1, "lead", "trail"};
  EXPECT_EQ(collect([](const std::string& a, const std::string& b) { return a + "/" + b; }, data),
            "lead/trail");
}

TEST(ProofOnly, ConstructorCodesAreZero) {
  EXPECT_EQ(QZBrastovin::Foundation::ClassicalSupport::ProofSupport::ctorIdx({"excluded middle"}),
            core::Nat(0));
  // The extra parentheses keep the commas inside the braced list from splitting the macro's
  // arguments.
  EXPECT_EQ((EqualOrderData<int>::ctorIdx({1, 2, 3})), core::Nat(0));
  for (const core::Nat& code :
       {QZBrastovin::Poincare::Formulation::ctorIdx(),
        QZBrastovin::NavierStokes::Formulation::ctorIdx(),
        QZBrastovin::YangMills::Formulation::ctorIdx(), QZBrastovin::BSD::Formulation::ctorIdx(),
        QZBrastovin::Hodge::Formulation::ctorIdx(), QZBrastovin::PvsNP::Formulation::ctorIdx(),
        QZBrastovin::Riemann::Formulation::ctorIdx()}) {
    EXPECT_EQ(code, core::Nat(0));
  }
}

TEST(ProofOnly, InitialisersBuildNothingAndAnswerSuccessTwice) {
  core::Initializer initialisers[] = {initialize_QZBrastovin_Foundation_ClassicalSupport,
                                      initialize_QZBrastovin_Derived_RankLHopital,
                                      initialize_QZBrastovin_Derived_Poincare,
                                      initialize_QZBrastovin_Derived_NavierStokes,
                                      initialize_QZBrastovin_Derived_YangMills,
                                      initialize_QZBrastovin_Derived_BSD,
                                      initialize_QZBrastovin_Derived_Hodge,
                                      initialize_QZBrastovin_Derived_PvsNP,
                                      initialize_QZBrastovin_Derived_Riemann};
  for (core::Initializer initialise : initialisers) ASSERT_TRUE(initialise(true).ok());
  // The log size after the first pass is the baseline for the second pass.
  const std::size_t built = core::constructionLog().size();
  // A second round of initialisation must succeed again and add no entry to the construction log.
  for (core::Initializer initialise : initialisers) ASSERT_TRUE(initialise(true).ok());
  EXPECT_EQ(core::constructionLog().size(), built);
}

}  // namespace
