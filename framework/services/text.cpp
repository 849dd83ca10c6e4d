#include "framework/services/text.h"

#include <cstdlib>

namespace plenvar::brisq_utility::inline v1_0 {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> items;
  for (;;) {
    const std::size_t end = text.find(separator);
    items.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return items;
    text.remove_prefix(end + 1);
  }
}

long LeadingLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int LeadingInt(const std::string& text) { return static_cast<int>(LeadingLong(text)); }

}  // namespace plenvar::brisq_utility::v1_0
