#pragma once

// Small text operations that data files, device replies and stored settings all need.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace plenvar::brisq_utility::inline v1_0 {

// Splits at every separator. Empty items count, so the empty text gives one empty item.
std::vector<std::string> Split(std::string_view text, char separator);

// The decimal number that a text starts with, after any white space; 0 when there is none.
long LeadingLong(const std::string& text);
// Its low 32 bits.
int LeadingInt(const std::string& text);

// A text of the host's that may be null.
inline std::string OrEmpty(const char* text) { return text ? text : ""; }

// What `operator<<` writes for a value, such as a codec's word.
template <typename T>
std::string ToText(const T& value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());  // the host's locale must not group digits
  text << value;
  return text.str();
}

}  // namespace plenvar::brisq_utility::v1_0
