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

// Takes the new integer before letting the old one go, so self-assignment keeps it alive.
void SharedNumber::assign(const SharedNumber& other) noexcept {
  BigNumber* incoming = other.big_;
  if (incoming != nullptr) retain(incoming);
  BigNumber* old = big_;
  big_ = incoming;
  if (old != nullptr) release(old);
}

}  // namespace QZBrastovin::core::detail
