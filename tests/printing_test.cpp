// Layout documents, the renderer, the value/record/constructor printers and the equality
// building blocks. Record and constructor shapes of the library's types are built here
// through the shared record and constructor printers with the types' own tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Repr.hpp>
#include "core/testing/ReferenceCounts.hpp"
#include "tests/SmallStack.hpp"

namespace core = QZBrastovin::core;

// GCC 12 reports a false -Wrestrict overlap for a literal prepended to a std::string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

using core::Doc;
using core::Int;
using core::List;
using core::Nat;
using core::Text;

// ---- Shapes of the library's records and constructors --------------------------------------

Doc rationalRaw(const Int& numerator, const Nat& denominator) {
  // Builds the record shape of a numerator over a denominator. The numerator is printed at
  // precedence 0, which is below the parenthesising threshold, so a negative value shows bare, as
  // in "numerator := -3". Flat, -3/4 takes 15 + 2 + 17 + 1 + 2 = 37 columns, which is why 37 stays
  // on one line and 36 breaks.
  return core::reprRecord(
      {{"numerator", core::reprInt(numerator, 0)}, {"denominator", core::reprNat(denominator)}});
}

// Three fields in a fixed order. The magnitude goes through the list printer, so a long limb list
// fills its lines under the "[" instead of taking one line per limb.
Doc fixed(bool negative, const List<Nat>& magnitude, const Nat& fractionalLimbs) {
  return core::reprRecord({{"negative", core::reprBool(negative)},
                           {"magnitude", core::reprNatList(magnitude)},
                           {"fractionalLimbs", core::reprNat(fractionalLimbs)}});
}

// The quotient is a limb list like Fixed's magnitude. With twenty limbs of kMax, the prefix "{
// quotient := [" is 15 columns, so continuation lines are indented 15. Eight elements take 15 +
// 8*11 + 7 = 110 columns, and a ninth would need 122, so each line holds eight.
Doc divReceipt(const List<Nat>& quotient, const Nat& remainder, const Nat& divisor) {
  return core::reprRecord({{"quotient", core::reprNatList(quotient)},
                           {"remainder", core::reprNat(remainder)},
                           {"divisor", core::reprNat(divisor)}});
}

// The residual arrives as a ready document and is moved into the record. This lets the caller nest
// another record there, such as a Fixed, and the nested record can stay flat on its label's line
// while the outer record breaks.
Doc precisionReceipt(const Nat& working, const Nat& guard, const Nat& stable, Doc residual,
                     bool parity) {
  // The field order here is the order of the printed lines. When the record breaks, every field
  // goes on its own line indented by 2, and commas follow all fields but the last.
  return core::reprRecord({{"workingLimbs", core::reprNat(working)},
                           {"guardLimbs", core::reprNat(guard)},
                           {"stableLimbs", core::reprNat(stable)},
                           {"residual", std::move(residual)},
                           {"parity", core::reprBool(parity)}});
}

// Eight fields, all printed with the same boolean. The flat text is 144 columns when every field
// is true and 152 when every field is false, one extra column per "false". These are the edges
// that the gate cases test at 143, 144 and 152.
Doc gate(bool all) {
  return core::reprRecord({{"formulation", core::reprBool(all)},
                           {"inputs", core::reprBool(all)},
                           {"foundations", core::reprBool(all)},
                           {"bridges", core::reprBool(all)},
                           {"residual", core::reprBool(all)},
                           {"kernel", core::reprBool(all)},
                           {"parity", core::reprBool(all)},
                           {"receipt", core::reprBool(all)}});
}

// A constructor value, printable at any precedence.
using Value = std::function<Doc(const Nat&)>;

// Qualified name prefixes for the constructors below. kExpr is 37 characters long, and the
// expected widths in the constructor cases are derived from that.
const std::string kExpr = "QZBrastovin.Foundation.Symbolic.Expr.";
const std::string kPhase = "QZBrastovin.Foundation.Directed.Phase.";
const std::string kDirection = "QZBrastovin.Foundation.Directed.Direction.";

// Returns a deferred printer for a constructor application. The name and the argument printers are
// moved into the closure, and nothing is printed until the closure is called with the outer
// precedence. That precedence decides only whether the whole application is parenthesised.
Value constructor(std::string name, std::vector<Value> arguments) {
  return [name = std::move(name), arguments = std::move(arguments)](const Nat& precedence) {
    std::vector<Doc> printed;
    // Each argument is printed at core::argumentPrecedence(), which PrecedenceThreshold pins at
    // 1024, the first parenthesising precedence. So a negative integer or an applied constructor
    // used as an argument gets parentheses, as in "constant (-2)" inside add.
    for (const Value& argument : arguments) printed.push_back(argument(core::argumentPrecedence()));
    // The switch spells out the argument list to reprConstructor for the zero-, one- and
    // two-argument shapes built in this file.
    switch (printed.size()) {
      case 0:
        return core::reprConstructor(name, {}, precedence);
      case 1:
        return core::reprConstructor(name, {printed[0]}, precedence);
      default:
        return core::reprConstructor(name, {printed[0], printed[1]}, precedence);
    }
  };
}
// Integers honour the precedence they are given. At 1024 or above, a negative value is
// parenthesised, while zero and positive values never are.
Value integer(Int value) {
  return [value](const Nat& precedence) { return core::reprInt(value, precedence); };
}
// Naturals ignore the precedence because reprNat takes none, and a natural never prints with
// parentheses. An exponent of 2^64 prints as its bare decimal.
Value natural(Nat value) {
  return [value](const Nat&) { return core::reprNat(value); };
}
// Texts ignore the precedence as well and always print in their quoted form.
Value text(Text value) {
  return [value](const Nat&) { return core::reprText(value); };
}
// The constant's integer is printed as an argument, which is why constant(-3) renders "constant
// (-3)" but constant(5) renders "constant 5".
Value constant(Int c) {
  return constructor(kExpr + "constant", {integer(std::move(c))});
}
Value symbol(Text name) {
  return constructor(kExpr + "symbol", {text(std::move(name))});
}
// Used flat this needs 143 columns for add(constant(-2), symbol "x"). At 120 it breaks into the
// name and one argument per line, indented 2.
Value add(Value a, Value b) {
  return constructor(kExpr + "add", {std::move(a), std::move(b)});
}
// Flat, power(symbol "x", 2) is 37 + 7 + 37 + 11 + 2 = 94 columns, and 96 once parenthesised at
// precedence 1024. These numbers set the one-column edge cases.
Value power(Value base, Nat exponent) {
  return constructor(kExpr + "power", {std::move(base), natural(std::move(exponent))});
}

// The phase is printed at precedence 0, so inside the record a nullary or applied phase
// constructor stays bare, as in "phase := ...pi".
Doc seat(Text name, const Value& phase) {
  return core::reprRecord({{"name", core::reprText(name)}, {"phase", phase(0)}});
}

// ---- Expected texts ------------------------------------------------------------------------

std::string repeat(const std::string& piece, std::size_t times, const std::string& between) {
  // Joins `times` copies of `piece` with `between` placed only between copies. For example,
  // repeat("a", 3, ", ") gives "a, a, a", and zero copies give an empty string.
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    if (i > 0) out += between;
    out += piece;
  }
  return out;
}

std::string lines(std::initializer_list<std::string> all) {
  std::string out;
  for (const std::string& line : all) {
    // A line feed goes before every line except the first. The address comparison still adds one
    // when earlier lines were empty, so lines({"", "x"}) gives "\nx" rather than "x".
    if (!out.empty() || &line != all.begin()) out += '\n';
    out += line;
  }
  return out;
}

std::string spaces(std::size_t n) {
  return std::string(n, ' ');
}

// The ten-character decimal text of the value that maxLimbs fills its lists with. Each such
// element takes 10 columns, or 12 with its ", ".
const std::string kMax = "4294967295";

// A list of `count` equal limbs, each printing as kMax.
List<Nat> maxLimbs(std::size_t count) {
  return List<Nat>(count, Nat(4294967295u));
}

// Parses "1" followed by `exponent` zeros. Going through decimal text lets the value exceed any
// machine word, so powerOfTen(70) gives a 71-digit natural.
Nat powerOfTen(std::size_t exponent) {
  return Nat::fromDecimal("1" + std::string(exponent, '0'));
}

// One rendering expectation: a label for failure messages, the document, the line width to render
// at, and the exact expected text.
struct Case {
  std::string name;
  Doc doc;
  std::size_t width;
  std::string expected;
};

// Renders each case at its own width. On a mismatch the report carries the case name and width, so
// one failing case does not hide the others.
void expectRenders(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(core::render(c.doc, c.width), c.expected) << c.name << " at width " << c.width;
  }
}

// ---- Worked layouts --------------------------------------------------------------------------

TEST(Printing, RecordLayouts) {
  // 10^42 has 43 digits, so the flat record is 15 + 43 + 17 + 43 + 2 = 120 columns. That makes 120
  // an exact fit and 119 a break, and a 44-digit numerator also breaks at 120.
  Nat tenTo42 = powerOfTen(42);
  // In the nested cases, the inner record's own continuation indent is the column where its "{"
  // starts. That column is 15 after "{ receipt := " and 12 after "  gate := ".
  std::vector<Case> cases = {
      {"-3/4", rationalRaw(-3, 4), 120, "{ numerator := -3, denominator := 4 }"},
      {"-3/4 at its flat width", rationalRaw(-3, 4), 37, "{ numerator := -3, denominator := 4 }"},
      {"-3/4 one past its flat width", rationalRaw(-3, 4), 36,
       "{ numerator := -3,\n  denominator := 4 }"},
      {"0/0", rationalRaw(0, 0), 120, "{ numerator := 0, denominator := 0 }"},
      {"-10^70 / 10^60", rationalRaw(-Int(powerOfTen(70)), powerOfTen(60)), 120,
       lines({"{ numerator := -1" + std::string(70, '0') + ",",
              "  denominator := 1" + std::string(60, '0') + " }"})},
      {"10^42/10^42 is exactly 120 columns", rationalRaw(Int(tenTo42), tenTo42), 120,
       "{ numerator := 1" + std::string(42, '0') + ", denominator := 1" + std::string(42, '0') +
           " }"},
      {"10^42/10^42 one column short", rationalRaw(Int(tenTo42), tenTo42), 119,
       lines({"{ numerator := 1" + std::string(42, '0') + ",",
              "  denominator := 1" + std::string(42, '0') + " }"})},
      {"44-digit numerator", rationalRaw(Int(powerOfTen(43)), tenTo42), 120,
       lines({"{ numerator := 1" + std::string(43, '0') + ",",
              "  denominator := 1" + std::string(42, '0') + " }"})},
      {"Fixed", fixed(false, {5, 0}, 0), 120,
       "{ negative := false, magnitude := [5, 0], fractionalLimbs := 0 }"},
      {"DivReceipt [3]", divReceipt({3}, 1, 2), 120,
       "{ quotient := [3], remainder := 1, divisor := 2 }"},
      {"DivReceipt []", divReceipt({}, 0, 5), 120,
       "{ quotient := [], remainder := 0, divisor := 5 }"},
      {"DivReceipt of twenty limbs", divReceipt(maxLimbs(20), 0, 1), 120,
       lines({"{ quotient := [" + repeat(kMax + ",", 8, " "),
              spaces(15) + repeat(kMax + ",", 8, " "), spaces(15) + repeat(kMax, 4, ", ") + "],",
              "  remainder := 0,", "  divisor := 1 }"})},
      {"Fixed of twelve limbs", fixed(false, maxLimbs(12), 3), 120,
       lines({"{ negative := false,", "  magnitude := [" + repeat(kMax + ",", 8, " "),
              spaces(16) + repeat(kMax, 4, ", ") + "],", "  fractionalLimbs := 3 }"})},
      {"PrecisionReceipt", precisionReceipt(4, 1, 3, fixed(false, {}, 0), true), 120,
       lines({"{ workingLimbs := 4,", "  guardLimbs := 1,", "  stableLimbs := 3,",
              "  residual := { negative := false, magnitude := [], fractionalLimbs := 0 },",
              "  parity := true }"})},
      {"Required",
       core::reprRecord({{"receipt", precisionReceipt(3, 1, 2, fixed(false, {1}, 1), false)}}), 120,
       lines({"{ receipt := { workingLimbs := 3,", spaces(15) + "guardLimbs := 1,",
              spaces(15) + "stableLimbs := 2,",
              spaces(15) +
                  "residual := { negative := false, magnitude := [1], fractionalLimbs := 1 },",
              spaces(15) + "parity := false } }"})},
      {"gate", gate(true), 120,
       lines({"{ formulation := true,", "  inputs := true,", "  foundations := true,",
              "  bridges := true,", "  residual := true,", "  kernel := true,", "  parity := true,",
              "  receipt := true }"})},
      {"gate at 144", gate(true), 144,
       "{ formulation := true, inputs := true, foundations := true, bridges := true, residual "
       ":= true, kernel := true, parity := true, receipt := true }"},
      {"gate at 143", gate(true), 143,
       lines({"{ formulation := true,", "  inputs := true,", "  foundations := true,",
              "  bridges := true,", "  residual := true,", "  kernel := true,", "  parity := true,",
              "  receipt := true }"})},
      {"failing gate at 152", gate(false), 152,
       "{ formulation := false, inputs := false, foundations := false, bridges := false, "
       "residual := false, kernel := false, parity := false, receipt := false }"},
      {"train",
       core::reprRecord({{"id", core::reprText("a")},
                         {"title", core::reprText("b")},
                         {"directArm", core::reprText("c")},
                         {"reciprocalArm", core::reprText("d")},
                         {"seat", core::reprText("e")},
                         {"rank", core::reprText("f")},
                         {"phase", core::reprText("g")},
                         {"gate", gate(true)}}),
       120,
       lines({"{ id := \"a\",", "  title := \"b\",", "  directArm := \"c\",",
              "  reciprocalArm := \"d\",", "  seat := \"e\",", "  rank := \"f\",",
              "  phase := \"g\",", "  gate := { formulation := true,",
              spaces(12) + "inputs := true,", spaces(12) + "foundations := true,",
              spaces(12) + "bridges := true,", spaces(12) + "residual := true,",
              spaces(12) + "kernel := true,", spaces(12) + "parity := true,",
              spaces(12) + "receipt := true } }"})},
  };
  expectRenders(cases);
}

TEST(Printing, ConstructorLayouts) {
  Value addExample = add(constant(-2), symbol("x"));
  Value powerExample = power(symbol("x"), 2);
  // The flat form of power(symbol "x", 2), 94 columns long. The cases compare it at widths 94 and
  // 93, and with parentheses at 96 and 95.
  const std::string powerFlat = kExpr + "power (" + kExpr + "symbol \"x\") 2";
  // Each case calls the deferred printer at 0 or at 1024 directly. This shows the outer precedence
  // adds parentheses around the whole application without changing how its arguments print.
  std::vector<Case> cases = {
      {"constant 5", constant(5)(0), 120, kExpr + "constant 5"},
      {"constant 0 at 1024", constant(0)(1024), 120, "(" + kExpr + "constant 0)"},
      {"constant (-3)", constant(-3)(0), 120, kExpr + "constant (-3)"},
      {"constant (-3) at 1024", constant(-3)(1024), 120, "(" + kExpr + "constant (-3))"},
      {"symbol", symbol("x")(0), 120, kExpr + "symbol \"x\""},
      {"add", addExample(0), 120,
       lines({kExpr + "add", "  (" + kExpr + "constant (-2))", "  (" + kExpr + "symbol \"x\")"})},
      {"add of -3", add(constant(-3), symbol("x"))(0), 120,
       lines({kExpr + "add", "  (" + kExpr + "constant (-3))", "  (" + kExpr + "symbol \"x\")"})},
      {"add at its flat width", addExample(0), 143,
       kExpr + "add (" + kExpr + "constant (-2)) (" + kExpr + "symbol \"x\")"},
      {"power", powerExample(0), 120, powerFlat},
      {"power at its flat width", powerExample(0), 94, powerFlat},
      {"power one past its flat width", powerExample(0), 93,
       lines({kExpr + "power", "  (" + kExpr + "symbol \"x\")", "  2"})},
      {"power at 1024", powerExample(1024), 120, "(" + powerFlat + ")"},
      {"power at 1024 at its flat width", powerExample(1024), 96, "(" + powerFlat + ")"},
      {"power at 1024 one past its flat width", powerExample(1024), 95,
       lines({"(" + kExpr + "power", "  (" + kExpr + "symbol \"x\")", "  2)"})},
      {"exponent beyond a word", power(symbol("x"), Nat(1) << 64)(0), 120,
       kExpr + "power (" + kExpr + "symbol \"x\") 18446744073709551616"},
      {"direction", constructor(kDirection + "fromLeft", {})(0), 120, kDirection + "fromLeft"},
      {"direction at 1024", constructor(kDirection + "bilateral", {})(1024), 120,
       "(" + kDirection + "bilateral)"},
      {"phase zero at 1024", constructor(kPhase + "zero", {})(1024), 120, "(" + kPhase + "zero)"},
      {"phase symbolic", constructor(kPhase + "symbolic", {text("x")})(0), 120,
       kPhase + "symbolic \"x\""},
      {"phase symbolic at 1024", constructor(kPhase + "symbolic", {text("x")})(1024), 120,
       "(" + kPhase + "symbolic \"x\")"},
      {"seat with pi", seat("s", constructor(kPhase + "pi", {})), 120,
       "{ name := \"s\", phase := " + kPhase + "pi }"},
      {"seat with symbolic", seat("s", constructor(kPhase + "symbolic", {text("x")})), 120,
       "{ name := \"s\", phase := " + kPhase + "symbolic \"x\" }"},
      {"seat with a long symbolic name",
       seat("s", constructor(kPhase + "symbolic", {text(std::string(100, 'q'))})), 120,
       lines({"{ name := \"s\",", "  phase := " + kPhase + "symbolic",
              spaces(13) + "\"" + std::string(100, 'q') + "\" }"})},
      {"standing", constructor("QZBrastovin.Standing.PARTIAL", {})(0), 120,
       "QZBrastovin.Standing.PARTIAL"},
      {"standing at 1024", constructor("QZBrastovin.Standing.PARTIAL", {})(1024), 120,
       "(QZBrastovin.Standing.PARTIAL)"},
  };
  expectRenders(cases);
}

TEST(Printing, PrecedenceThreshold) {
  // 2^64 goes past a machine word. Both the threshold test and the printed values must handle it
  // without truncation.
  const Nat twoTo64 = Nat(1) << 64;
  struct Threshold {
    Nat precedence;
    bool parenthesised;
  };
  // The threshold lies between 1023 and 1024. Every precedence from 1024 up parenthesises,
  // including one as large as 2^64.
  const std::vector<Threshold> thresholds = {
      {0, false}, {1023, false}, {1024, true}, {5000, true}, {twoTo64, true}};
  for (const Threshold& t : thresholds) {
    SCOPED_TRACE(t.precedence.toDecimal());
    EXPECT_EQ(core::parenthesizes(t.precedence), t.parenthesised);
    // Wraps the expected text in parentheses exactly when this precedence parenthesises.
    auto wrap = [&](const std::string& s) { return t.parenthesised ? "(" + s + ")" : s; };
    EXPECT_EQ(core::render(core::reprInt(-3, t.precedence)), wrap("-3"));
    EXPECT_EQ(core::render(core::reprInt(-Int(twoTo64), t.precedence)),
              wrap("-18446744073709551616"));
    // Zero and positive integers are never parenthesised, whatever the precedence. Only the minus
    // sign makes an integer need parentheses.
    EXPECT_EQ(core::render(core::reprInt(0, t.precedence)), "0");
    EXPECT_EQ(core::render(core::reprInt(7, t.precedence)), "7");
    EXPECT_EQ(core::render(core::reprInt(Int(twoTo64), t.precedence)), "18446744073709551616");
    EXPECT_EQ(core::render(core::reprNat(twoTo64)), "18446744073709551616");
    EXPECT_EQ(core::render(core::reprConstructor("QZBrastovin.Standing.RED", {}, t.precedence)),
              wrap("QZBrastovin.Standing.RED"));
    // parenthesized wraps any document, not just constructor output, under the same threshold.
    EXPECT_EQ(core::render(core::parenthesized(Doc::text("x"), t.precedence)), wrap("x"));
    // Both groups of a parenthesised application nest by 1, a bare one by 2.
    Doc application = core::reprConstructor("f", {Doc::text("aaaa"), Doc::text("b")}, t.precedence);
    // At width 4 even "f aaaa b" (8 columns) cannot stay flat, so the application breaks with each
    // argument on its own line.
    EXPECT_EQ(core::render(application, 4),
              t.parenthesised ? "(f\n  aaaa\n  b)" : "f\n  aaaa\n  b");
  }
  EXPECT_EQ(core::argumentPrecedence(), Nat(1024));
}

TEST(Printing, ValuePrinters) {
  // Each case states the value printer's text at a width. Widths 1 and 5 show that a single
  // element or text piece is never split, even when it is wider than the line.
  std::vector<Case> cases = {
      {"true", core::reprBool(true), 120, "true"},
      {"false", core::reprBool(false), 120, "false"},
      {"zero", core::reprNat(0), 120, "0"},
      {"big natural", core::reprNat(powerOfTen(30)), 120, "1" + std::string(30, '0')},
      {"empty list", core::reprNatList({}), 120, "[]"},
      {"one element", core::reprNatList({7}), 120, "[7]"},
      {"one element, no room", core::reprNatList({7}), 1, "[7]"},
      {"trailing zero", core::reprNatList({5, 0}), 120, "[5, 0]"},
      {"big limb", core::reprNatList({Nat(1) << 64, 1}), 120, "[18446744073709551616, 1]"},
      {"list at its flat width", core::reprNatList({1, 2, 3}), 9, "[1, 2, 3]"},
      {"list one past its flat width", core::reprNatList({1, 2, 3}), 8, "[1, 2,\n 3]"},
      {"twenty limbs", core::reprNatList(maxLimbs(20)), 120,
       lines({"[" + repeat(kMax, 10, ", ") + ",", " " + repeat(kMax, 10, ", ") + "]"})},
      {"pieces wider than the line", core::reprNatList(maxLimbs(3)), 5,
       lines({"[" + kMax + ",", " " + kMax + ",", " " + kMax + "]"})},
      {"text", core::reprText("x"), 120, "\"x\""},
      {"empty text", core::reprText(""), 120, "\"\""},
  };
  expectRenders(cases);
}

// The table fixes the full escape set. Line feed, tab, backslash and the double quote get
// two-character escapes, while other bytes below 32 and byte 127 get \xNN in lower-case hex. Bytes
// of 128 and above, such as UTF-8 sequences, pass through unchanged.
TEST(Printing, QuotedFormEscapesExactlyTheTable) {
  struct Escape {
    std::string text;
    std::string quoted;
  };
  const std::vector<Escape> escapes = {
      {"", "\"\""},
      {"\n", "\"\\n\""},
      {"\t", "\"\\t\""},
      {"\\", "\"\\\\\""},
      {"\"", "\"\\\"\""},
      {std::string(1, '\0'), "\"\\x00\""},
      {"\x01", "\"\\x01\""},
      {"\x08", "\"\\x08\""},
      {"\x0b", "\"\\x0b\""},
      {"\x0c", "\"\\x0c\""},
      {"\r", "\"\\x0d\""},
      {"\x1b", "\"\\x1b\""},
      {"\x1f", "\"\\x1f\""},
      {"\x7f", "\"\\x7f\""},
      {" '~", "\" '~\""},
      {"é\u0080\u00ff\u4e2d\U0001F600", "\"é\u0080\u00ff\u4e2d\U0001F600\""},
      {"a\"b\\c\nd\te\x01\x7f'é", "\"a\\\"b\\\\c\\nd\\te\\x01\\x7f'é\""},
  };
  // Each table entry is checked both through quoted and through rendering reprText, so the two
  // forms of a text agree.
  for (const Escape& e : escapes) {
    EXPECT_EQ(core::quoted(e.text), e.quoted);
    EXPECT_EQ(core::render(core::reprText(e.text)), e.quoted);
  }
  // Every control character other than tab and line feed takes the four-character form.
  for (int code = 0; code < 128; ++code) {
    // Checks the length of every single-byte ASCII text's quoted form: 2 quotes plus 4 for \xNN
    // gives 6, plus 2 for a named escape gives 4, and plus 1 for a plain character gives 3.
    std::string q = core::quoted(std::string(1, static_cast<char>(code)));
    bool control = code < 32 || code == 127;
    // Backslash and the double quote are not control characters but are still named, so the named
    // check comes before the control check in the expected size.
    bool named = code == '\n' || code == '\t' || code == '\\' || code == '"';
    EXPECT_EQ(q.size(), control && !named ? 6u : named ? 4u : 3u) << code;
  }
}

TEST(Printing, RenderingContract) {
  Doc a = Doc::text("a");
  Doc b = Doc::text("b");
  Doc l = Doc::line();
  // A group whose flat form "aaa b" is 5 columns, reused to show that the text after a group, up
  // to the next line, counts toward whether the group fits.
  Doc aaa_b = Doc::group(Doc::text("aaa") + l + b);
  // In "what follows up to the next line counts", "aaa b" plus "cc" is 7 columns before the outer
  // line. So width 7 keeps the group flat and width 6 breaks it, while text after a line never
  // counts.
  std::vector<Case> cases = {
      {"empty", Doc(), 120, ""},
      {"empty()", Doc::empty() + Doc::empty(), 120, ""},
      {"line outside every group breaks", a + l + b, 120, "a\nb"},
      {"line outside every group, nested", Doc::nest(3, a + l + b), 120, "a\n   b"},
      {"nest is relative to the indentation, not the column",
       Doc::text("xxxx") + Doc::nest(2, a + l + b), 120, "xxxxa\n  b"},
      {"nests add up", Doc::nest(2, Doc::nest(3, a + l + b) + l + a), 120, "a\n     b\n  a"},
      {"negative indentation writes no spaces", Doc::nest(-4, a + l + b), 120, "a\nb"},
      {"flat group", Doc::group(a + l + b), 3, "a b"},
      {"group breaks all its own spaces", Doc::group(a + l + b + l + a), 4, "a\nb\na"},
      {"what follows up to the next line counts", aaa_b + Doc::text("cc") + l + a, 7, "aaa bcc\na"},
      {"what follows up to the next line counts, one short", aaa_b + Doc::text("cc") + l + a, 6,
       "aaa\nbcc\na"},
      {"what follows a line does not count", aaa_b + l + Doc::text("cccccccc"), 5,
       "aaa b\ncccccccc"},
      {"an inner group is decided on its own",
       Doc::group(Doc::nest(2, a + l + Doc::group(Doc::nest(2, b + l + b)) + l + a)), 6,
       "a\n  b b\n  a"},
      {"an inner group inside a flat group is flat", Doc::group(a + l + Doc::group(b + l + b)), 5,
       "a b b"},
      {"texts keep their spaces", Doc::group(Doc::text("a ") + l + Doc::text(" b")), 2, "a \n b"},
      {"code points, not bytes, at the edge", Doc::group(Doc::text("ééé") + l + Doc::text("ü")), 5,
       "ééé ü"},
      {"code points, one short", Doc::group(Doc::text("ééé") + l + Doc::text("ü")), 4, "ééé\nü"},
      {"fill of multi-byte pieces",
       Doc::fill(Doc::nest(1, Doc::text("[αα,") + l + Doc::text("ββ]"))), 8, "[αα, ββ]"},
      {"fill of multi-byte pieces, one short",
       Doc::fill(Doc::nest(1, Doc::text("[αα,") + l + Doc::text("ββ]"))), 7, "[αα,\n ββ]"},
      {"fill: last piece runs on to the next line outside",
       Doc::fill(a + l + b) + Doc::text("cc") + l + a, 5, "a bcc\na"},
      {"fill: last piece runs on, one short", Doc::fill(a + l + b) + Doc::text("cc") + l + a, 4,
       "a\nbcc\na"},
      {"fill breaks after a piece that did not fit", Doc::fill(Doc::text("aaaaaa") + l + a + l + a),
       4, "aaaaaa\na a"},
      {"fill decides afresh after a break",
       Doc::fill(Doc::text("aa") + l + Doc::text("bbbbbb") + l + a + l + a), 4, "aa\nbbbbbb\na a"},
  };
  expectRenders(cases);
}

// A greedy model of one list value: its pieces are the elements with their "," (the last
// with "]" and what follows the list up to the next line), starting at `column` with
// continuation lines at `indent`.
std::string expectedList(std::size_t count, std::size_t column, std::size_t indent,
                         std::size_t width, const std::string& after) {
  // Models the list printer for elements of kMax. Each piece is an element with its "," and the
  // last piece is kMax, "]" and `after`. A piece is set on the current line only if the previous
  // piece fit and this one fits after a space; otherwise the printer breaks to `indent`.
  std::string out = "[";
  // c tracks the current column, which starts just past the "[" placed at `column`.
  std::size_t c = column + 1;
  bool fitting = false;
  for (std::size_t k = 0; k < count; ++k) {
    std::string piece = kMax + (k + 1 < count ? "," : "]" + after);
    // Only the last piece carries `after` for the fit test. Its visible part is kMax plus "]" (11
    // columns), and the caller writes `after` itself.
    std::size_t visible = (k + 1 < count ? piece.size() : kMax.size() + 1);
    if (k == 0) {
      // The first piece is never preceded by a break. It only decides whether the next piece may
      // join its line.
      fitting = column + 1 + piece.size() <= width;
    } else if (fitting && piece.size() + 1 + c <= width) {
      out += ' ';
      c += 1;
    } else {
      // After a break, fitting is decided afresh on the new line. So a piece too wide for its own
      // line forces the following piece onto a new line too.
      out += '\n' + spaces(indent);
      c = indent;
      fitting = c + piece.size() <= width;
    }
    out += piece.substr(0, visible);
    c += visible;
  }
  return out;
}

TEST(Printing, ListsInsideBrokenRecordsAtManyColumns) {
  for (std::size_t labelLength = 1; labelLength <= 60; ++labelLength) {
    std::string label(labelLength, 'q');
    for (std::size_t count : {1u, 2u, 9u, 20u}) {
      for (std::size_t width : {40u, 79u, 80u, 120u}) {
        Doc record = core::reprRecord(
            {{label, core::reprNatList(maxLimbs(count))}, {"z", core::reprNat(0)}});
        // The column where the list's "[" starts: 2 for "{ ", then the label, then 4 for " := ".
        std::size_t column = 2 + labelLength + 4;
        // A list of n kMax elements is 10n + 2(n - 1) + 2 = 12n columns, and ", z := 0 }" adds 10.
        std::size_t flat = column + count * 12 + 10;  // the list is 12 columns an element
        std::string expected;
        // Three outcomes: everything flat on one line; only the record broken, with the whole list
        // plus its trailing "," kept on the label's line (hence the +1); or the list filling at
        // column + 1.
        if (flat <= width) {
          expected = "{ " + label + " := [" + repeat(kMax, count, ", ") + "], z := 0 }";
        } else if (column + count * 12 + 1 <= width) {
          expected = "{ " + label + " := [" + repeat(kMax, count, ", ") + "],\n  z := 0 }";
        } else {
          expected = "{ " + label + " := " + expectedList(count, column, column + 1, width, ",") +
                     ",\n  z := 0 }";
        }
        EXPECT_EQ(core::render(record, width), expected)
            << "label " << labelLength << ", " << count << " limbs, width " << width;
      }
    }
  }
}

TEST(Printing, MultiByteTextsAtTheEdge) {
  // 46 columns of name, space and quotes around k two-byte characters.
  for (std::size_t k : {73u, 74u, 75u}) {
    std::string name;
    for (std::size_t i = 0; i < k; ++i) name += "é";
    std::string quotedName = "\"" + name + "\"";
    std::string expected =
        k + 46 <= 120 ? kExpr + "symbol " + quotedName : kExpr + "symbol\n  " + quotedName;
    EXPECT_EQ(core::render(symbol(name)(0)), expected) << k;
  }
  // A broken record keeps a value that fits flat on the line of its label.
  Doc record = core::reprRecord(
      {{"name", core::reprText(std::string(50, 'n'))}, {"other", core::reprText("ü€😀")}});
  // At 80 the record fits exactly: 11 + 50 + 13 + 3 + 3 columns, with the three multi-byte
  // characters counted as one column each.
  EXPECT_EQ(core::render(record, 80),
            "{ name := \"" + std::string(50, 'n') + "\", other := \"ü€😀\" }");
  EXPECT_EQ(core::render(record, 79),
            "{ name := \"" + std::string(50, 'n') + "\",\n  other := \"ü€😀\" }");
}

TEST(Printing, DocumentsAreSharedAndImmutable) {
  // inner is held twice inside twice. Rendering must not write a decision into a shared node, or
  // rendering inner alone afterwards would show the layout chosen inside twice.
  Doc inner = Doc::group(Doc::text("a") + Doc::line() + Doc::text("b"));
  Doc twice = inner + Doc::text(",") + Doc::line() + inner;
  // At width 4 the first group fits as "a b" with the "," after it. At width 2 both shared copies
  // break, each decided on its own.
  EXPECT_EQ(core::render(twice, 4), "a b,\na b");
  EXPECT_EQ(core::render(twice, 2), "a\nb,\na\nb");
  { Doc copy = twice; }
  // inner still renders on its own after twice was rendered and a copy of twice was destroyed, so
  // neither step changed or freed the shared tree.
  EXPECT_EQ(core::render(inner, 2), "a\nb");
}

TEST(Printing, CopiesMovesAndSelfAssignmentKeepTheDocument) {
  Doc doc = Doc::group(Doc::text("ab") + Doc::line() + Doc::text("c"));
  const Doc& alias = doc;
  doc = alias;  // releasing before taking the new reference would free the tree here
  EXPECT_EQ(core::render(doc, 4), "ab c");
  // The moved-to handle must render the same tree, and doc is given a value again before its next
  // use.
  Doc moved = std::move(doc);
  EXPECT_EQ(core::render(moved, 3), "ab\nc");
  doc = moved;
  // Reassigning one handle leaves the other handle's tree untouched, because both only shared the
  // node.
  moved = Doc::text("x");
  EXPECT_EQ(core::render(doc, 4), "ab c");
  EXPECT_EQ(core::render(moved), "x");
}

// Counts that reach 2^31 stay high for good, so that no number of handles wraps one to zero;
// the printers' fixed pieces are not counted at all.
TEST(Printing, ReferenceCountsStickAtTheCeilingInsteadOfWrapping) {
  namespace D = core::testing;
  // 2^31, the level at which a reference count stops changing.
  constexpr std::uint32_t kCeiling = std::uint32_t{1} << 31;
  // The starts sit just below the ceiling, at it, and one short of the largest 32-bit value. From
  // kCeiling - 1, the first copy lifts the count to the ceiling, and the three releases then leave
  // it there.
  for (std::uint32_t start : {kCeiling - 1, kCeiling, ~std::uint32_t{0} - 1}) {
    Doc doc = Doc::group(Doc::text("ab") + Doc::line() + Doc::text("c"));
    // Sets the root node's count directly through the testing hook, so the ceiling is reached
    // without two billion handles.
    D::setReferenceCount(doc, start);
    { const Doc copies[] = {doc, doc, doc}; }
    EXPECT_GE(D::referenceCount(doc), kCeiling) << start;
    EXPECT_EQ(core::render(doc), "ab c") << start;
    D::setReferenceCount(doc, 1);  // this handle frees it
  }
  // A decrement that finds the count at the ceiling keeps it there too.
  Doc doc = Doc::text("ab");
  // copy shares doc's node, so replacing copy below releases that node once, from a count at the
  // ceiling.
  Doc copy = doc;
  D::setReferenceCount(doc, kCeiling);
  copy = Doc::text("c");
  EXPECT_GE(D::referenceCount(doc), kCeiling);
  // Puts the count back to this one handle's share, so the node is freed when doc goes out of
  // scope.
  D::setReferenceCount(doc, 1);
  // Fixed pieces of the printers, such as the true and false texts and the empty list, are marked
  // to be kept and never freed.
  for (const Doc& piece : {core::reprBool(true), core::reprBool(false), core::reprNatList({})}) {
    EXPECT_TRUE(D::keptForever(piece)) << core::render(piece);
  }
}

TEST(Printing, EveryOneCharacterTextIsItselfOneColumnWide) {
  // Covers every printable ASCII byte, including the space (32) and byte 127. Each one-character
  // text must count one column, so the pair is flat at width 3 and broken at width 2.
  for (int code = 32; code < 128; ++code) {
    const std::string character(1, static_cast<char>(code));
    Doc pair = Doc::group(Doc::text(character) + Doc::line() + Doc::text(character));
    EXPECT_EQ(core::render(pair, 3), character + " " + character) << code;
    EXPECT_EQ(core::render(pair, 2), character + "\n" + character) << code;
  }
  // A one-character text of more than one byte still counts one column.
  EXPECT_EQ(core::render(Doc::group(Doc::text("\u00e9") + Doc::line() + Doc::text("x")), 3),
            "\u00e9 x");
}

// ---- Depth and size ------------------------------------------------------------------------
// The deep work runs on a thread with a small stack, so that anything recursing once per level
// overflows at once.

constexpr int kMillion = 1000000;

TEST(Printing, MillionDeepNestsAndGroupsRenderAndDestroy) {
  // Runs on a small stack, so a renderer or destructor that recursed once per level would overflow
  // at once.
  test_stack::runOnSmallStack([] {
    Doc flat = Doc::text("x");
    // Alternating nest and group a million times around one text. Flat, no line is emitted, so the
    // render is just "x".
    for (int i = 0; i < kMillion; ++i) flat = i % 2 == 0 ? Doc::nest(1, flat) : Doc::group(flat);
    EXPECT_EQ(core::render(flat), "x");

    // Every level too wide: each group is decided and broken on its own.
    const Doc aLine = Doc::text("a") + Doc::line();
    Doc broken = Doc::text("end");
    for (int i = 0; i < kMillion; ++i) {
      // The nests alternate +1 and -1, so the indentation never exceeds 0 and no output line
      // starts with a space.
      broken = Doc::group(Doc::nest(i % 2 == 0 ? 1 : -1, aLine + broken));
    }
    // Each level contributes "a" plus a line feed or a space, 2 characters, and "end" adds 3.
    Text out = core::render(broken, 120);
    // Indentations alternate between -1 and 0, so no line starts with a space.
    EXPECT_EQ(out.size(), 2u * kMillion + 3);
    // The innermost levels fit flat once their width drops to the line width.
    EXPECT_EQ(out.substr(out.size() - 9), "a a a end");
  });
}

TEST(Printing, MillionPieceAppendChainsRenderAndDestroy) {
  test_stack::runOnSmallStack([] {
    const Doc x = Doc::text("x");
    Doc left;
    // Builds a million appends leaning left, starting from an empty document. The loop below
    // builds the mirror chain leaning right. Both must render and be destroyed without deep
    // recursion.
    for (int i = 0; i < kMillion; ++i) left = left + x;
    EXPECT_EQ(core::render(left), std::string(kMillion, 'x'));
    Doc right;
    for (int i = 0; i < kMillion; ++i) right = x + right;
    EXPECT_EQ(core::render(right), std::string(kMillion, 'x'));
  });
}

TEST(Printing, MillionLevelsSharingOneSubDocumentTwiceAreDestroyed) {
  test_stack::runOnSmallStack([] {
    // d ++ d at every level: each node is held twice by its parent, so no parent is ever the
    // last owner of its child when it looks; destruction must still not cascade level by level.
    Doc shared = Doc::text("x");
    for (int i = 0; i < kMillion; ++i) {
      // Even steps append the node to itself, and odd steps wrap it in a group. Every node is held
      // twice by its parent, so the tree is a million levels deep while using only a million
      // nodes.
      shared =
          i % 2 == 0 ? shared + shared : Doc::group(Doc::nest(1, shared + Doc::line() + shared));
    }
    Doc copy = shared;
    // copy becomes the only outside handle to the deep shared tree.
    shared = Doc();
    // A chain whose only reference to a shared deep document is held deep inside it.
    Doc chain = Doc::text("a");
    for (int i = 0; i < kMillion; ++i)
      chain = (i == kMillion / 2 ? chain + copy : chain) + Doc::text("b");
    copy = Doc();
    // The real check is the destruction at the end of the lambda, which must release both the
    // chain and the deep tree on the small stack.
    EXPECT_NE(chain.node(), nullptr);
  });
}

TEST(Printing, AssociationOfAppendsDoesNotChangeTheText) {
  // The list printer's document against the left-associated form written out by hand.
  for (std::size_t count : {1u, 2u, 7u, 300u}) {
    List<Nat> values;
    // i * 7919 mod 100003 gives elements of varied digit counts, so the fill decisions vary from
    // line to line.
    for (std::size_t i = 0; i < count; ++i) values.push_back(Nat(i * 7919 % 100003));
    // Writes out by hand the left-associated form of the list document: "[", the elements joined
    // by "," and a line, then "]", inside fill and nest 1.
    Doc joined = Doc::text("[") + core::reprNat(values[0]);
    for (std::size_t i = 1; i < count; ++i) {
      joined = joined + (Doc::text(",") + Doc::line()) + core::reprNat(values[i]);
    }
    Doc leftAssociated = Doc::fill(Doc::nest(1, joined + Doc::text("]")));
    for (std::size_t width : {1u, 10u, 37u, 120u}) {
      // The list printer and the record holding it must render the same text as the hand-written
      // form at every width, from 1, where every element breaks, to 120.
      EXPECT_EQ(core::render(core::reprNatList(values), width), core::render(leftAssociated, width))
          << count << " at " << width;
      EXPECT_EQ(core::render(divReceipt(values, 0, 1), width),
                core::render(core::reprRecord({{"quotient", leftAssociated},
                                               {"remainder", core::reprNat(0)},
                                               {"divisor", core::reprNat(1)}}),
                             width))
          << count << " at " << width;
    }
  }
}

TEST(Printing, MillionElementList) {
  test_stack::runOnSmallStack([] {
    Text out = core::render(core::reprNatList(maxLimbs(kMillion)), 120);
    // The first line is exactly 120 columns: 1 + 10*10 + 9*2 + 1.
    std::string firstLine = "[" + repeat(kMax, 10, ", ") + ",";
    EXPECT_EQ(out.substr(0, firstLine.size() + 1), firstLine + "\n");
    // Ten elements a line, each 12 columns with its separator, plus a line feed a line.
    EXPECT_EQ(out.size(), 12u * kMillion + kMillion / 10 - 1);
    // The last 11 characters are the final element and its "]", with no "," after it.
    EXPECT_EQ(out.substr(out.size() - 11), kMax + "]");
  });
}

// ---- Equality building blocks --------------------------------------------------------------

TEST(Printing, EqualTexts) {
  Text a = "abc";
  EXPECT_TRUE(core::equalTexts(a, a));
  // Two separately built texts with the same bytes are equal. Equality is by content, not by
  // identity.
  EXPECT_TRUE(core::equalTexts(a, Text("abc")));
  EXPECT_TRUE(core::equalTexts(Text(), Text()));
  EXPECT_FALSE(core::equalTexts(a, Text("abcd")));
  EXPECT_FALSE(core::equalTexts(a, Text("abd")));
  EXPECT_FALSE(core::equalTexts(Text("x"), Text("X")));
  // Bytes, not C strings: a zero byte does not end the comparison.
  EXPECT_FALSE(core::equalTexts(Text("a\0b", 3), Text("a\0c", 3)));
  // Same characters, different encodings of "é" are different bytes.
  EXPECT_FALSE(core::equalTexts(Text("\u00e9"), Text("e\u0301")));
}

TEST(Printing, EqualNatLists) {
  const Nat big = Nat(1) << 70;
  List<Nat> list = {1, big, 3};
  EXPECT_TRUE(core::equalNatLists(list, list));
  // A value of 2^70 rebuilt from its decimal text is a separate object that must still compare
  // equal by value.
  EXPECT_TRUE(core::equalNatLists(list, List<Nat>{1, Nat::fromDecimal(big.toDecimal()), 3}));
  EXPECT_TRUE(core::equalNatLists({}, {}));
  // Length counts, even for a trailing zero or an empty list against [0].
  EXPECT_FALSE(core::equalNatLists({5}, {5, 0}));
  EXPECT_FALSE(core::equalNatLists({5, 0}, {5}));
  EXPECT_FALSE(core::equalNatLists({}, {0}));
  EXPECT_FALSE(core::equalNatLists({1, 2, 3}, {1, 2, 4}));
  // Lists that differ only in one large element beyond a word compare unequal.
  EXPECT_FALSE(core::equalNatLists({big}, {big + 1}));
}

}  // namespace
