#pragma once
// The printing and equality scheme shared by every record and constructor of the library:
// value printers, the one record printer, the one constructor printer, and the building
// blocks of structural equality.
#include <initializer_list>
#include <string_view>

#include <QZBrastovin/core/Doc.hpp>
#include <QZBrastovin/core/Export.hpp>
#include <QZBrastovin/core/Int.hpp>
#include <QZBrastovin/core/Nat.hpp>
#include <QZBrastovin/core/Text.hpp>

namespace QZBrastovin::core {

// Precedence of a constructor argument; a precedence of this or more parenthesises.
QZBRASTOVIN_EXPORT const Nat& argumentPrecedence();
QZBRASTOVIN_EXPORT bool parenthesizes(const Nat& precedence);

// group(nest(1, "(" ++ d ++ ")")) at a precedence of 1024 or more, d itself otherwise.
QZBRASTOVIN_EXPORT Doc parenthesized(Doc d, const Nat& precedence);

QZBRASTOVIN_EXPORT Doc reprNat(const Nat& value);
QZBRASTOVIN_EXPORT Doc reprInt(const Int& value, const Nat& precedence);
QZBRASTOVIN_EXPORT Doc reprBool(bool value);
// The quoted form: double quotes, with \\ \" \n \t and \xNN escapes for other controls.
QZBRASTOVIN_EXPORT Text quoted(std::string_view text);
QZBRASTOVIN_EXPORT Doc reprText(const Text& text);
// One fill group nested 1: "[", elements separated by "," and a breakable space, "]".
QZBRASTOVIN_EXPORT Doc reprNatList(const List<Nat>& values);

// One record field: its label and the document of its value (printed at precedence 0).
struct Field {
  std::string_view label;
  Doc value;
};
// "{ " fields " }" in one all-or-none group nested 2; each value in a group nested by the
// label's length plus 4; fields separated by "," and a breakable space.
QZBRASTOVIN_EXPORT Doc reprRecord(std::initializer_list<Field> fields);
// The fully qualified constructor name and its arguments (already printed at precedence
// 1024), each after a breakable space; nested 2 and bare below 1024, else nested 1 and
// parenthesised.
QZBRASTOVIN_EXPORT Doc reprConstructor(std::string_view name, std::initializer_list<Doc> arguments,
                                       const Nat& precedence);
// The same with the name already a text document, so that a printer builds each of its
// names once and shares it among all the values it prints.
QZBRASTOVIN_EXPORT Doc reprConstructor(const Doc& name, std::initializer_list<Doc> arguments,
                                       const Nat& precedence);

// Texts by bytes: the same object is equal at once, different byte lengths unequal at once.
QZBRASTOVIN_EXPORT bool equalTexts(const Text& a, const Text& b) noexcept;
// Lists element by element from the head; lists of different length differ.
QZBRASTOVIN_EXPORT bool equalNatLists(const List<Nat>& a, const List<Nat>& b) noexcept;

}  // namespace QZBrastovin::core
