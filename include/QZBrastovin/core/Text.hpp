#pragma once
// Text is UTF-8 held in a std::string; List is a plain vector.
#include <string>
#include <vector>

namespace QZBrastovin::core {

using Text = std::string;

template <class T>
using List = std::vector<T>;

}  // namespace QZBrastovin::core
