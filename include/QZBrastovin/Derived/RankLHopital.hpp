#pragma once
// Equal-order data of the rank L'Hopital crossing: two functions vanishing to the same order
// at a point, with their leading coefficients.
#include <utility>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>

namespace QZBrastovin::RankLHopital {

// T is the type of the leading coefficients.
template <class T>
struct EqualOrderData {
  core::Nat order;    // the common order of vanishing
  T numeratorLead;    // leading coefficient of the numerator
  T denominatorLead;  // leading coefficient of the denominator

  static core::Nat ctorIdx(const EqualOrderData&) { return 0; }
};

// f applied to the numerator's and the denominator's leading coefficients, in that order.
template <class T, class F>
decltype(auto) collect(F&& f, const EqualOrderData<T>& d) {
  return std::forward<F>(f)(d.numeratorLead, d.denominatorLead);
}

}  // namespace QZBrastovin::RankLHopital

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Derived_RankLHopital(
    bool builtin);
