#include <QZBrastovin/core/Repr.hpp>

#include <cstdint>
#include <cstring>

#include "ByteEscape.hpp"
#include "DocDetail.hpp"

namespace QZBrastovin::core {

namespace {

constexpr std::uint64_t kArgumentPrecedence = 1024;

// The fixed pieces shared by every printer call; built on first use and kept for the whole
// process, so printing stays valid during static destruction too. Their nodes are permanent:
// copies of them are not counted, so no number of printed documents can wrap a count.
struct Pieces {
  Pieces() {
    for (const Doc* piece : {&open, &close, &listOpen, &listClose, &emptyList, &separator, &line,
                             &recordOpen, &recordClose, &assign, &yes, &no}) {
      detail::keepForever(*piece);
    }
  }

  Doc open = Doc::text("(");
  Doc close = Doc::text(")");
  Doc listOpen = Doc::text("[");
  Doc listClose = Doc::text("]");
  Doc emptyList = Doc::text("[]");
  Doc separator = Doc::text(",") + Doc::line();
  Doc line = Doc::line();
  Doc recordOpen = Doc::text("{ ");
  Doc recordClose = Doc::text(" }");
  Doc assign = Doc::text(" := ");
  Doc yes = Doc::text("true");
  Doc no = Doc::text("false");
};

const Pieces& pieces() {
  static const Pieces* shared = new Pieces();
  return *shared;
}

}  // namespace

const Nat& argumentPrecedence() {
  static const Nat value(kArgumentPrecedence);
  return value;
}

bool parenthesizes(const Nat& precedence) {
  return !precedence.fitsWord() || precedence.word() >= kArgumentPrecedence;
}

Doc parenthesized(Doc d, const Nat& precedence) {
  if (!parenthesizes(precedence)) return d;
  const Pieces& p = pieces();
  return Doc::group(Doc::nest(1, p.open + std::move(d) + p.close));
}

Doc reprNat(const Nat& value) {
  return Doc::text(value.toDecimal());
}

Doc reprInt(const Int& value, const Nat& precedence) {
  Doc digits = Doc::text(value.toDecimal());
  if (!value.isNegative()) return digits;
  return parenthesized(std::move(digits), precedence);
}

Doc reprBool(bool value) {
  return value ? pieces().yes : pieces().no;
}

Text quoted(std::string_view text) {
  Text out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char ch : text) detail::appendQuotedByte(out, ch);
  out += '"';
  return out;
}

Doc reprText(const Text& text) {
  return Doc::text(quoted(text));
}

Doc reprNatList(const List<Nat>& values) {
  const Pieces& p = pieces();
  if (values.empty()) return p.emptyList;
  // Built from the back, associated to the right: the same text as the left-associated form,
  // but the renderer then walks a long list without stacking up its elements.
  Doc rest = reprNat(values.back()) + p.listClose;
  for (std::size_t i = values.size() - 1; i > 0; --i) {
    rest = reprNat(values[i - 1]) + (p.separator + std::move(rest));
  }
  return Doc::fill(Doc::nest(1, p.listOpen + std::move(rest)));
}

Doc reprRecord(std::initializer_list<Field> fields) {
  const Pieces& p = pieces();
  Doc body = p.recordOpen;
  bool first = true;
  for (const Field& field : fields) {
    if (!first) body = std::move(body) + p.separator;
    first = false;
    // The value nest lines a broken value up under its first column: label plus " := ".
    auto valueNest = static_cast<std::int64_t>(columns(field.label)) + 4;
    body = std::move(body) + Doc::text(Text(field.label)) + p.assign +
           Doc::group(Doc::nest(valueNest, field.value));
  }
  return Doc::group(Doc::nest(2, std::move(body) + p.recordClose));
}

Doc reprConstructor(std::string_view name, std::initializer_list<Doc> arguments,
                    const Nat& precedence) {
  return reprConstructor(Doc::text(Text(name)), arguments, precedence);
}

Doc reprConstructor(const Doc& name, std::initializer_list<Doc> arguments, const Nat& precedence) {
  const Pieces& p = pieces();
  Doc application = name;
  for (const Doc& argument : arguments) application = std::move(application) + p.line + argument;
  Doc grouped = Doc::group(Doc::nest(parenthesizes(precedence) ? 1 : 2, std::move(application)));
  return parenthesized(std::move(grouped), precedence);
}

bool equalTexts(const Text& a, const Text& b) noexcept {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

bool equalNatLists(const List<Nat>& a, const List<Nat>& b) noexcept {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace QZBrastovin::core
