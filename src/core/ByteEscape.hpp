#pragma once
// How the text printer shows bytes between double quotes, shared with the numbers' parse errors
// so that both write a character they do not show as it is the same way.
#include <string>

namespace QZBrastovin::core::detail {

// The escape of one byte as \xNN (two lowercase hex digits).
inline void appendByteEscape(std::string& out, unsigned char byte) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xf];
}

// One byte of a quoted text: the quote and the backslash escaped, line feed and tab as \n and
// \t, the other ASCII control characters and DEL as \xNN, so that the text can neither end the
// quotes early nor reach a terminal or a log as a control character. Bytes of 128 and up belong
// to characters beyond ASCII and are never escaped.
inline void appendQuotedByte(std::string& out, char ch) {
  const auto code = static_cast<unsigned char>(ch);
  switch (code) {
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '"':
      out += "\\\"";
      break;
    default:
      if (code < 0x20 || code == 0x7f) {
        appendByteEscape(out, code);
      } else {
        out += ch;
      }
  }
}

}  // namespace QZBrastovin::core::detail
