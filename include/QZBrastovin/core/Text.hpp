#pragma once
// Text is UTF-8 held in a std::string; List is a plain vector.
#include <string>
#include <vector>

namespace core {

using Text = std::string;

template <class T>
using List = std::vector<T>;

}  // namespace core
