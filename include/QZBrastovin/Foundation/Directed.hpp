#pragma once
// Vocabulary of directed limits: the side a limit is approached from, a phase (zero, pi or
// a named symbol), a named seat with its phase, and two plain records.
#include <cstdint>
#include <memory>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::Foundation::Directed {

// One-byte code in declaration order: fromLeft 0, fromRight 1, bilateral 2.
class QZBRASTOVIN_EXPORT Direction {
 public:
  static const Direction fromLeft;
  static const Direction fromRight;
  static const Direction bilateral;

  // 0 is fromLeft, 1 fromRight, every larger number bilateral.
  static Direction ofNat(const core::Nat& n) noexcept;
  static core::Nat ctorIdx(Direction d);
  static core::Nat toCtorIdx(Direction d);

  constexpr std::uint8_t code() const noexcept { return code_; }
  friend constexpr bool operator==(Direction a, Direction b) noexcept = default;

 private:
  constexpr explicit Direction(std::uint8_t code) noexcept : code_(code) {}
  std::uint8_t code_;
};

inline constexpr Direction Direction::fromLeft{0};
inline constexpr Direction Direction::fromRight{1};
inline constexpr Direction Direction::bilateral{2};

// Exchanges the two sides; bilateral stays bilateral.
QZBRASTOVIN_EXPORT Direction flip(Direction d) noexcept;

QZBRASTOVIN_EXPORT core::Doc instReprDirection(Direction d, const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqDirection(Direction a, Direction b) noexcept;
QZBRASTOVIN_EXPORT bool instDecidableEqDirection(Direction a, Direction b) noexcept;

// An immutable phase; copies share the symbolic name.
class QZBRASTOVIN_EXPORT Phase {
 public:
  enum class Kind : std::uint8_t { zero = 0, pi = 1, symbolic = 2 };

  static Phase zero();
  static Phase pi();
  static Phase symbolic(core::Text name);

  // The constructor code, 0 to 2.
  static core::Nat ctorIdx(const Phase& p);

  Kind kind() const noexcept { return kind_; }
  // The name of a symbolic phase (std::logic_error for zero and pi).
  const core::Text& symbolName() const;

 private:
  Phase(Kind kind, std::shared_ptr<const core::Text> name) noexcept
      : kind_(kind), name_(std::move(name)) {}
  Kind kind_;
  std::shared_ptr<const core::Text> name_;  // set for symbolic only
};

QZBRASTOVIN_EXPORT core::Doc instReprPhase(const Phase& p, const core::Nat& precedence);
QZBRASTOVIN_EXPORT bool instBEqPhase(const Phase& a, const Phase& b);

struct Seat {
  core::Text name;
  Phase phase;

  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const Seat& seat);
};

// Record printer; the phase stands bare at precedence 0 and the seat's own precedence is
// ignored.
QZBRASTOVIN_EXPORT core::Doc instReprSeat(const Seat& seat, const core::Nat& precedence);
// Names first; equal names answer what the phases' equality answers.
QZBRASTOVIN_EXPORT bool instBEqSeat(const Seat& a, const Seat& b);

// Plain records without operations beyond their constructor code.
struct ExactRank {
  core::Nat rank;

  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const ExactRank& value);
};

struct Approach {
  Direction direction;

  QZBRASTOVIN_EXPORT static core::Nat ctorIdx(const Approach& value);
};

}  // namespace QZBrastovin::Foundation::Directed

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_Directed(
    bool builtin);
