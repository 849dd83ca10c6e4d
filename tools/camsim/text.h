/*
 * Turns text into whole numbers and splits it into items.
 */
#pragma once

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include <boost/optional.hpp>

namespace plenvar::camsim {

// Empty unless the whole text is a decimal number.
inline boost::optional<int> ToInt(const std::string& text) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // "-7" gives -7. "", "+7", " 7", "7x" and a number too large for int give nothing.
  return boost::make_optional(error == std::errc() && stop == end, number);
}

// "a,,b" gives three items, the middle one empty, but "a," gives only "a", and empty text gives
// none.
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::istringstream input(text);
  for (std::string item; std::getline(input, item, separator);)
    items.push_back(item);
  return items;
}

}  // namespace plenvar::camsim
