#pragma once
// Classical proof support: a record that only the proofs use; nothing builds or reads it.
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::Foundation::ClassicalSupport {

struct ProofSupport {
  core::Text principle;  // the classical principle the proofs appeal to

  static core::Nat ctorIdx(const ProofSupport&) { return 0; }
};

}  // namespace QZBrastovin::Foundation::ClassicalSupport

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void>
initialize_QZBrastovin_Foundation_ClassicalSupport(bool builtin);
