#pragma once

#include <stdexcept>
#include <string>

namespace plenvar::brisq_camera_base::inline v1_0 {

// Far more codecs, streams, events or PTZ slots than any device has.
inline constexpr int kMostItems = 10000;

// For a count whose items are about to be listed one by one. Throws for one that is absurd, as reading it does for one
// that is no number: a slip in a profile must not use up the host's memory or hold a worker for hours.
inline int ListableCount(int count) {
  if (count > kMostItems) throw std::out_of_range("too many items: " + std::to_string(count));
  return count;
}

}  // namespace plenvar::brisq_camera_base::v1_0
