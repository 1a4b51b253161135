#pragma once
// The verdict vocabulary: the three-level standing, the eight-criterion gate, the rule that
// turns a gate into a standing, and the train record that carries a gate.
#include <cstdint>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin {

// A verdict, held as a one-byte code in declaration order.
class QZBRASTOVIN_EXPORT Standing {
 public:
  static const Standing COMPLETE;  // code 0: every criterion holds
  static const Standing PARTIAL;   // code 1: formulation and inputs hold, another does not
  static const Standing RED;       // code 2: formulation or inputs does not hold

  // 0 gives COMPLETE, 1 gives PARTIAL, every other number, however large, RED.
  static Standing ofNat(const core::Nat& n) noexcept;
  static core::Nat ctorIdx(Standing standing);
  static core::Nat toCtorIdx(Standing standing);

  constexpr std::uint8_t code() const noexcept { return code_; }
  friend constexpr bool operator==(Standing a, Standing b) noexcept = default;

 private:
  constexpr explicit Standing(std::uint8_t code) noexcept : code_(code) {}
  std::uint8_t code_;
};

inline constexpr Standing Standing::COMPLETE{0};
inline constexpr Standing Standing::PARTIAL{1};
inline constexpr Standing Standing::RED{2};

// The constructor printer: "QZBrastovin.Standing.<name>", parenthesised from precedence 1024.
QZBRASTOVIN_EXPORT core::Doc instReprStanding(Standing standing, const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqStanding(Standing a, Standing b) noexcept;
QZBRASTOVIN_EXPORT bool instDecidableEqStanding(Standing a, Standing b) noexcept;

// Eight criteria in the order the verdict rule reads them; every combination is a gate.
struct Gate {
  bool formulation;
  bool inputs;
  bool foundations;
  bool bridges;
  bool residual;
  bool kernel;
  bool parity;
  bool receipt;

  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const Gate& gate);
};

QZBRASTOVIN_EXPORT core::Doc instReprGate(const Gate& gate, const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqGate(const Gate& a, const Gate& b) noexcept;

// RED unless formulation and inputs hold; then PARTIAL unless the other six hold too.
QZBRASTOVIN_EXPORT Standing standing(const Gate& gate) noexcept;

// Seven plain texts and a gate. It has a printer and no equality.
struct Train {
  core::Text id;
  core::Text title;
  core::Text directArm;
  core::Text reciprocalArm;
  core::Text seat;
  core::Text rank;
  core::Text phase;
  Gate gate;

  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const Train& train);
};

QZBRASTOVIN_EXPORT core::Doc instReprTrain(const Train& train, const core::Nat& precedence);

// The gate with every criterion met.
QZBRASTOVIN_EXPORT const Gate& buildGate();

}  // namespace QZBrastovin

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Drivetrain(bool builtin);
