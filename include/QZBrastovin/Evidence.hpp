#pragma once
// The evidence for a proof package: an identifier and five criteria, mapped onto the
// drivetrain's gate to give the package's standing.
#include <QZBrastovin/Drivetrain.hpp>
#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::Evidence {

// Any identifier and any combination of criteria make a record.
struct Evidence {
  core::Text id;
  bool formulation;
  bool sourceMapped;
  bool kernelChecked;
  bool axiomAudited;
  bool receiptHashed;

  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const Evidence& evidence);
};

// The record printer; the precedence is ignored.
QZBRASTOVIN_EXPORT core::Doc instReprEvidence(const Evidence& evidence,
                                              const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqEvidence(const Evidence& a, const Evidence& b);

// The gate of a record: foundations, bridges and residual always hold; the identifier plays
// no part.
QZBRASTOVIN_EXPORT Gate gateOf(const Evidence& evidence) noexcept;
// The verdict rule applied to the record's gate.
QZBRASTOVIN_EXPORT Standing evidenceStanding(const Evidence& evidence) noexcept;

// The evidence of the packaged proofs: every criterion holds.
QZBRASTOVIN_EXPORT const Evidence& packagedEvidence();

}  // namespace QZBrastovin::Evidence

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Evidence(bool builtin);
