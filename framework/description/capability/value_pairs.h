#pragma once

// The pairs of a "list" value map. Apart from the other casts, because Boost.Bimap is slow to compile.

#include <string>

#include <boost/bimap/bimap.hpp>

#include "framework/description/capability/casts.h"

namespace plenvar::brisq_capability {

// The camera's values on the left, the host's on the right.
using ValuePairs = boost::bimaps::bimap<std::string, std::string>;

// Reads "left=right" items. The first pair that has a value keeps it, on either side.
template <>
ValuePairs CastFromString(const std::string& text);

}  // namespace plenvar::brisq_capability
