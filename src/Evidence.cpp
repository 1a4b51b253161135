/*
 * Defines an Evidence record, an id and five flags, and maps it onto a Drivetrain Gate so that its
 * standing can be read. gateOf fills foundations, bridges and residual with true, so an evidence's
 * standing depends only on its five flags. The initialiser needs both the core and Drivetrain
 * modules, and it stores one packaged evidence with every flag set, which packagedEvidence()
 * returns.
 */
#include <QZBrastovin/Evidence.hpp>

#include <QZBrastovin/Drivetrain.hpp>
#include <QZBrastovin/core/Repr.hpp>

namespace QZBrastovin::Evidence {

namespace {
QZBrastovin::core::ModuleState moduleState;
core::Constant<Evidence> packagedEvidenceSlot("QZBrastovin.Evidence.packagedEvidence");
}  // namespace

core::Nat Evidence::ctorIdx(const Evidence&) {
  return 0;
}

core::Doc instReprEvidence(const Evidence& evidence, const core::Nat&) {
  return core::reprRecord({{"id", core::reprText(evidence.id)},
                           {"formulation", core::reprBool(evidence.formulation)},
                           {"sourceMapped", core::reprBool(evidence.sourceMapped)},
                           {"kernelChecked", core::reprBool(evidence.kernelChecked)},
                           {"axiomAudited", core::reprBool(evidence.axiomAudited)},
                           {"receiptHashed", core::reprBool(evidence.receiptHashed)}});
}

bool instBEqEvidence(const Evidence& a, const Evidence& b) {
  return core::equalTexts(a.id, b.id) && a.formulation == b.formulation &&
         a.sourceMapped == b.sourceMapped && a.kernelChecked == b.kernelChecked &&
         a.axiomAudited == b.axiomAudited && a.receiptHashed == b.receiptHashed;
}

// sourceMapped becomes inputs, kernelChecked kernel, axiomAudited parity and receiptHashed
// receipt; the three gate flags with no evidence behind them are always true.
Gate gateOf(const Evidence& evidence) noexcept {
  return Gate{.formulation = evidence.formulation,
              .inputs = evidence.sourceMapped,
              .foundations = true,
              .bridges = true,
              .residual = true,
              .kernel = evidence.kernelChecked,
              .parity = evidence.axiomAudited,
              .receipt = evidence.receiptHashed};
}

// Example: formulation and sourceMapped true with receiptHashed false gives PARTIAL; sourceMapped
// false gives RED.
Standing evidenceStanding(const Evidence& evidence) noexcept {
  return standing(gateOf(evidence));
}

const Evidence& packagedEvidence() {
  return packagedEvidenceSlot.get();
}

}  // namespace QZBrastovin::Evidence

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Evidence(bool builtin) {
  namespace self = QZBrastovin::Evidence;
  return QZBrastovin::core::initializeModule(
      self::moduleState, builtin, "QZBrastovin.Evidence",
      {initialize_QZBrastovin_core, initialize_QZBrastovin_Drivetrain}, [] {
        // All five flags are true, so evidenceStanding of this record is COMPLETE.
        self::packagedEvidenceSlot.set(
            self::Evidence{"QZBrastovinProofs-0.6.15", true, true, true, true, true});
      });
}
