/*
 * Defines Direction, a three-valued code with flip, and Phase, which is zero, pi, or symbolic with
 * a name; Seat pairs a name with a phase. ExactRank and Approach get only constructor indices
 * here. The printers look up fixed constructor names by code or kind, and a symbolic phase adds
 * its name as an argument. Equality compares codes for directions, kinds and then names for
 * phases, and the name before the phase for seats.
 */
#include <QZBrastovin/Foundation/Directed.hpp>

#include <array>
#include <stdexcept>
#include <string_view>

#include <QZBrastovin/core/Repr.hpp>

namespace QZBrastovin::Foundation::Directed {

namespace {

// Indexed by d.code(), so the entry at each position must name the direction with that code.
constexpr std::array<std::string_view, 3> kDirectionNames = {
    "QZBrastovin.Foundation.Directed.Direction.fromLeft",
    "QZBrastovin.Foundation.Directed.Direction.fromRight",
    "QZBrastovin.Foundation.Directed.Direction.bilateral"};

constexpr std::array<std::string_view, 3> kPhaseNames = {
    "QZBrastovin.Foundation.Directed.Phase.zero", "QZBrastovin.Foundation.Directed.Phase.pi",
    "QZBrastovin.Foundation.Directed.Phase.symbolic"};

}  // namespace

// 0 and 1 become the directions with those codes; 2, 5 or a number too large for a word all become
// bilateral, so the conversion never fails.
Direction Direction::ofNat(const core::Nat& n) noexcept {
  if (n.fitsWord() && n.word() < 2) return Direction(static_cast<std::uint8_t>(n.word()));
  return bilateral;
}

core::Nat Direction::ctorIdx(Direction d) {
  return d.code();
}

core::Nat Direction::toCtorIdx(Direction d) {
  return d.code();
}

// bilateral maps to itself, and flipping twice gives back the input.
Direction flip(Direction d) noexcept {
  if (d == Direction::fromLeft) return Direction::fromRight;
  if (d == Direction::fromRight) return Direction::fromLeft;
  return Direction::bilateral;
}

core::Doc instReprDirection(Direction d, const core::Nat& precedence) {
  return core::reprConstructor(kDirectionNames[d.code()], {}, precedence);
}

bool instBEqDirection(Direction a, Direction b) noexcept {
  return a.code() == b.code();
}

bool instDecidableEqDirection(Direction a, Direction b) noexcept {
  return a.code() == b.code();
}

Phase Phase::zero() {
  return Phase(Kind::zero, nullptr);
}

Phase Phase::pi() {
  return Phase(Kind::pi, nullptr);
}

// The name is held through a shared pointer to const text, so copies of a phase share one name.
Phase Phase::symbolic(core::Text name) {
  return Phase(Kind::symbolic, std::make_shared<const core::Text>(std::move(name)));
}

core::Nat Phase::ctorIdx(const Phase& p) {
  return static_cast<std::uint64_t>(p.kind());
}

// zero and pi hold a null name, so asking them for one throws logic_error.
const core::Text& Phase::symbolName() const {
  if (name_ == nullptr) throw std::logic_error("only a symbolic phase has a name");
  return *name_;
}

core::Doc instReprPhase(const Phase& p, const core::Nat& precedence) {
  const std::string_view name = kPhaseNames[static_cast<std::size_t>(p.kind())];
  if (p.kind() == Phase::Kind::symbolic) {
    return core::reprConstructor(name, {core::reprText(p.symbolName())}, precedence);
  }
  return core::reprConstructor(name, {}, precedence);
}

// Kinds are compared first; two zeros or two pis are equal by kind alone, and only symbolic phases
// compare names.
bool instBEqPhase(const Phase& a, const Phase& b) {
  if (a.kind() != b.kind()) return false;
  if (a.kind() != Phase::Kind::symbolic) return true;
  return core::equalTexts(a.symbolName(), b.symbolName());
}

core::Nat Seat::ctorIdx(const Seat&) {
  return 0;
}

core::Doc instReprSeat(const Seat& seat, const core::Nat&) {
  return core::reprRecord(
      {{"name", core::reprText(seat.name)}, {"phase", instReprPhase(seat.phase, 0)}});
}

bool instBEqSeat(const Seat& a, const Seat& b) {
  return core::equalTexts(a.name, b.name) && instBEqPhase(a.phase, b.phase);
}

core::Nat ExactRank::ctorIdx(const ExactRank&) {
  return 0;
}

core::Nat Approach::ctorIdx(const Approach&) {
  return 0;
}

}  // namespace QZBrastovin::Foundation::Directed

namespace {
QZBrastovin::core::ModuleState moduleState;
}  // namespace

// The printers' fixed texts are compile-time literals and the six instances are plain
// functions, so nothing is left to build at start-up; the module builds no value of its types.
QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_Directed(bool builtin) {
  return QZBrastovin::core::initializeModule(moduleState, builtin,
                                             "QZBrastovin.Foundation.Directed",
                                             {initialize_QZBrastovin_core}, [] {});
}
