#include "framework/description/capability/value_pairs.h"

#include "framework/services/text.h"

namespace plenvar::brisq_capability {

template <>
ValuePairs CastFromString(const std::string& text) {
  ValuePairs pairs;
  for (const std::string& item : brisq_utility::Split(text, ',')) {
    const std::vector<std::string> parts = brisq_utility::Split(item, '=');
    if (parts.size() >= 2) pairs.insert({parts[0], parts[1]});
  }
  return pairs;
}

}  // namespace plenvar::brisq_capability
