#include <QZBrastovin/core/SharedNumber.hpp>

namespace QZBrastovin::core::detail {

SharedNumber SharedNumber::adopt(Mpz& scratch) {
  auto* big = new BigNumber;
  mpz_swap(big->value.get(), scratch.get());
  return SharedNumber(big);
}

void SharedNumber::retain(BigNumber* big) noexcept {
  big->references.fetch_add(1, std::memory_order_relaxed);
}

void SharedNumber::release(BigNumber* big) noexcept {
  if (big->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete big;
}

void SharedNumber::assign(const SharedNumber& other) noexcept {
  if (other.big_ != nullptr) retain(other.big_);  // first, so self-assignment keeps it alive
  if (big_ != nullptr) release(big_);
  big_ = other.big_;
}

}  // namespace QZBrastovin::core::detail
