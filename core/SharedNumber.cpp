#include "core/SharedNumber.hpp"

#include <atomic>
#include <cstddef>

#include "core/Mpz.hpp"

namespace core::detail {

// The count is atomic so that constants built once can be copied from any thread.
struct BigNumber {
  std::atomic<std::size_t> references{1};
  Mpz value;
};

SharedNumber SharedNumber::adopt(Mpz& scratch) {
  auto* big = new BigNumber;
  mpz_swap(big->value.get(), scratch.get());
  return SharedNumber(big);
}

mpz_srcptr SharedNumber::value() const noexcept {
  return big_->value.get();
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

}  // namespace core::detail
