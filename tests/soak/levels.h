#pragma once

// What the process holds, as seen from inside it.

#include <cstddef>

namespace plenvar::soak {

struct SLevels {
  std::ptrdiff_t threads = 0;
  std::ptrdiff_t descriptors = 0;
  std::ptrdiff_t heapBytes = 0;  // allocated and not freed, which unlike resident memory is free of fragmentation
};

SLevels MeasureLevels();

// Measures once threads and descriptors have stopped changing, since some are released in the background.
SLevels SettledLevels();

// Takes up every descriptor number that select() can handle, for good. Throws when the limit leaves no room for that.
void OccupyLowDescriptors();

}  // namespace plenvar::soak
