#pragma once
// The handle by which Nat and Int own a large value: one immutable GMP integer shared by
// every copy of the value, freed with its last handle. Public, because Nat::shared() and
// Nat::fromShared() give and take it: a caller may rely on copies and moves being cheap and
// safe from any thread, on empty() (the value fits a machine word and is held inline instead),
// on sameAs() (one integer, hence one value) and on value() as a read-only integer while the
// handle lives. How the count is kept, and adopt(), are the numbers' own business.
#include <gmp.h>

#include <atomic>
#include <cstddef>

#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Mpz.hpp>

namespace QZBrastovin::core::detail {

// The integer and the number of handles that hold it. The count is atomic so that constants
// built once can be copied from any thread.
struct BigNumber {
  std::atomic<std::size_t> references{1};
  Mpz value;
};

class QZBRASTOVIN_EXPORT SharedNumber {
 public:
  SharedNumber() noexcept = default;
  // Takes the value of `scratch` into a new shared integer, leaving `scratch` as 0.
  static SharedNumber adopt(Mpz& scratch);

  SharedNumber(const SharedNumber& other) noexcept : big_(other.big_) {
    if (big_ != nullptr) retain(big_);
  }
  SharedNumber(SharedNumber&& other) noexcept : big_(other.big_) { other.big_ = nullptr; }
  SharedNumber& operator=(const SharedNumber& other) noexcept {
    if (big_ != nullptr || other.big_ != nullptr) assign(other);
    return *this;
  }
  // Takes the new integer before letting the old one go.
  SharedNumber& operator=(SharedNumber&& other) noexcept {
    BigNumber* incoming = other.big_;
    other.big_ = nullptr;
    BigNumber* old = big_;
    big_ = incoming;
    if (old != nullptr) release(old);
    return *this;
  }
  ~SharedNumber() {
    if (big_ != nullptr) release(big_);
  }

  bool empty() const noexcept { return big_ == nullptr; }
  // True when both handles hold the same integer (or both none).
  bool sameAs(const SharedNumber& other) const noexcept { return big_ == other.big_; }
  // The integer; only for a handle that holds one.
  mpz_srcptr value() const noexcept { return big_->value.get(); }

 private:
  explicit SharedNumber(BigNumber* big) noexcept : big_(big) {}
  static void retain(BigNumber* big) noexcept;
  static void release(BigNumber* big) noexcept;
  void assign(const SharedNumber& other) noexcept;

  BigNumber* big_ = nullptr;
};

}  // namespace QZBrastovin::core::detail
