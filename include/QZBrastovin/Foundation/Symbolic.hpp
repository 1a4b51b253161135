#pragma once
// Symbolic expressions over integer constants and named symbols, with sum, product and
// power to a natural exponent; a printer, a structural equality and a derivative that
// simplifies nothing. Every operation works with explicit stacks, so trees of any depth
// are built, compared, differentiated, printed and destroyed without deep recursion.
#include <cstdint>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Init.hpp>
#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::Foundation::Symbolic {

// An immutable expression tree; copies share their nodes, so copying is constant time and
// sub-expressions may be shared between trees. A moved-from Expr may only be assigned to or
// destroyed.
class QZBRASTOVIN_EXPORT Expr {
 public:
  // Constructor codes in declaration order.
  enum class Kind : std::uint8_t { constant = 0, symbol = 1, add = 2, mul = 3, power = 4 };

  static Expr constant(core::Int value);
  static Expr symbol(core::Text name);
  static Expr add(Expr left, Expr right);
  static Expr mul(Expr left, Expr right);
  static Expr power(Expr base, core::Nat exponent);

  Expr(const Expr& other) noexcept;
  Expr(Expr&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  Expr& operator=(const Expr& other) noexcept;
  Expr& operator=(Expr&& other) noexcept;
  ~Expr();

  // The constructor code, 0 to 4.
  static core::Nat ctorIdx(const Expr& e);

  Kind kind() const noexcept;
  // Each accessor requires the matching kind (std::bad_variant_access otherwise).
  const core::Int& constantValue() const;  // constant
  const core::Text& symbolName() const;    // symbol
  const Expr& left() const;                // add, mul
  const Expr& right() const;               // add, mul
  const Expr& base() const;                // power
  const core::Nat& exponent() const;       // power

  // Whether both handles refer to the very same node (shared, not merely equal).
  bool sharesNodeWith(const Expr& other) const noexcept { return node_ == other.node_; }

  // The library's own node type, kept out of a shared library's exports.
  struct QZBRASTOVIN_NO_EXPORT Node;

 private:
  friend struct NodeAccess;
  explicit Expr(Node* adopted) noexcept : node_(adopted) {}  // takes over one reference
  Node* node_;
};

// The constructor printer: the qualified constructor name and its arguments, each printed
// at argument precedence; parenthesised at precedence 1024 or more.
QZBRASTOVIN_EXPORT core::Doc instReprExpr(const Expr& e, const core::Nat& precedence);
// Structural equality; answers no at the first difference, never rearranges anything.
QZBRASTOVIN_EXPORT bool instBEqExpr(const Expr& a, const Expr& b);

// The derivative with respect to the symbol named `variable`, node by node by the sum,
// product and power rules, simplifying nothing. Input sub-expressions that a rule repeats
// are shared into the result, not copied.
QZBRASTOVIN_EXPORT Expr derivative(const core::Text& variable, const Expr& e);
// Differentiates symbol `variable` by itself and compares the result with constant 1.
QZBRASTOVIN_EXPORT bool derivativeSymbolSelfChecks(const core::Text& variable);

}  // namespace QZBrastovin::Foundation::Symbolic

QZBRASTOVIN_EXPORT QZBrastovin::core::Outcome<void> initialize_QZBrastovin_Foundation_Symbolic(
    bool builtin);
