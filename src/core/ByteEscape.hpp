#pragma once
// The escape of one byte as \xNN (two lowercase hex digits), shared by the text printer and
// the numbers' parse errors so that both write a byte they do not show the same way.
#include <string>

namespace QZBrastovin::core::detail {

inline void appendByteEscape(std::string& out, unsigned char byte) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xf];
}

}  // namespace QZBrastovin::core::detail
