/*
 * Defines a three-valued Standing and an eight-flag Gate, with their constructor indices, printers
 * and equalities, and a printer for Train records that nests the gate. standing() classifies a
 * gate: formulation and inputs are both needed to leave RED, and the remaining six flags then
 * decide between COMPLETE and PARTIAL. The initialiser, which depends only on the core module,
 * stores an all-true gate, and buildGate() returns it only after that has run.
 */
#include <QZBrastovin/Drivetrain.hpp>

#include <QZBrastovin/core/Repr.hpp>

namespace QZBrastovin {

namespace {

QZBrastovin::core::ModuleState moduleState;
// Holds the gate stored by the initialiser, with all eight flags true.
core::Constant<Gate> buildGateSlot("QZBrastovin.buildGate");

// Indexed by standing.code(), so the entry at each position must name the standing with that code.
constexpr std::string_view kStandingNames[] = {
    "QZBrastovin.Standing.COMPLETE",
    "QZBrastovin.Standing.PARTIAL",
    "QZBrastovin.Standing.RED",
};

}  // namespace

// Any input is accepted: 0 gives COMPLETE, 1 gives PARTIAL, and 2, 9 or a number too large for a
// machine word gives RED.
Standing Standing::ofNat(const core::Nat& n) noexcept {
  if (!n.fitsWord() || n.word() > 1) return RED;
  return n.word() == 0 ? COMPLETE : PARTIAL;
}

// Both index functions return the same code.
core::Nat Standing::ctorIdx(Standing standing) {
  return standing.code();
}

core::Nat Standing::toCtorIdx(Standing standing) {
  return standing.code();
}

core::Doc instReprStanding(Standing standing, const core::Nat& precedence) {
  return core::reprConstructor(kStandingNames[standing.code()], {}, precedence);
}

bool instBEqStanding(Standing a, Standing b) noexcept {
  return a.code() == b.code();
}

bool instDecidableEqStanding(Standing a, Standing b) noexcept {
  return instBEqStanding(a, b);
}

core::Nat Gate::ctorIdx(const Gate&) {
  return 0;
}

core::Doc instReprGate(const Gate& gate, const core::Nat&) {
  return core::reprRecord({{"formulation", core::reprBool(gate.formulation)},
                           {"inputs", core::reprBool(gate.inputs)},
                           {"foundations", core::reprBool(gate.foundations)},
                           {"bridges", core::reprBool(gate.bridges)},
                           {"residual", core::reprBool(gate.residual)},
                           {"kernel", core::reprBool(gate.kernel)},
                           {"parity", core::reprBool(gate.parity)},
                           {"receipt", core::reprBool(gate.receipt)}});
}

bool instBEqGate(const Gate& a, const Gate& b) noexcept {
  return a.formulation == b.formulation && a.inputs == b.inputs && a.foundations == b.foundations &&
         a.bridges == b.bridges && a.residual == b.residual && a.kernel == b.kernel &&
         a.parity == b.parity && a.receipt == b.receipt;
}

// Example: formulation and inputs true with kernel false gives PARTIAL; inputs false gives RED
// whatever the other six flags hold.
Standing standing(const Gate& gate) noexcept {
  if (!gate.formulation || !gate.inputs) return Standing::RED;
  const bool rest = gate.foundations && gate.bridges && gate.residual && gate.kernel &&
                    gate.parity && gate.receipt;
  return rest ? Standing::COMPLETE : Standing::PARTIAL;
}

core::Nat Train::ctorIdx(const Train&) {
  return 0;
}

// The nested gate prints at precedence 0, the same as the record's text fields.
core::Doc instReprTrain(const Train& train, const core::Nat&) {
  return core::reprRecord({{"id", core::reprText(train.id)},
                           {"title", core::reprText(train.title)},
                           {"directArm", core::reprText(train.directArm)},
                           {"reciprocalArm", core::reprText(train.reciprocalArm)},
                           {"seat", core::reprText(train.seat)},
                           {"rank", core::reprText(train.rank)},
                           {"phase", core::reprText(train.phase)},
                           {"gate", instReprGate(train.gate, 0)}});
}

const Gate& buildGate() {
  return buildGateSlot.get();
}

}  // namespace QZBrastovin

QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Drivetrain(bool builtin) {
  // The printers and equalities are stateless functions; the one constant to build is the
  // all-criteria gate.
  return QZBrastovin::core::initializeModule(QZBrastovin::moduleState, builtin,
                                             "QZBrastovin.Drivetrain",
                                             {initialize_QZBrastovin_core}, [] {
                                               // All eight flags are true, so standing(buildGate())
                                               // is COMPLETE.
                                               QZBrastovin::buildGateSlot.set(QZBrastovin::Gate{
                                                   true, true, true, true, true, true, true, true});
                                             });
}
