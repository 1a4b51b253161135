#pragma once
// Text helpers shared by the tests: rendered documents split into lines, decimal powers of ten.
#include <cstddef>
#include <string>
#include <vector>

namespace test_text {

// The lines of a rendered text; a text without line feed is one line.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out(1);
  for (char ch : text) {
    if (ch == '\n') {
      out.emplace_back();
    } else {
      out.back() += ch;
    }
  }
  return out;
}

// The decimal digits of ten to the given power, and of its negation.
inline std::string tenTo(std::size_t exponent) {
  std::string digits(exponent + 1, '0');
  digits[0] = '1';
  return digits;
}

inline std::string minusTenTo(std::size_t exponent) {
  std::string digits = "-";
  digits += tenTo(exponent);
  return digits;
}

}  // namespace test_text
