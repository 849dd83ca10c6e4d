#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/thread/synchronized_value.hpp>

namespace plenvar::talvo_camera {

// The host counts inputs from 0, and the device gives them ids of its own: the host's index is a position in the
// device's list. Throws std::out_of_range outside it.
inline int IdAt(const std::vector<int>& ids, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
    throw std::out_of_range("the device has no channel at index " + std::to_string(index));
  }
  return ids[index];
}

// One of a device's lists of channel ids, in the device's order. Bring-up may replace it while other threads read it.
class CChannelIds {
 public:
  void Assign(std::vector<int> ids) { *m_ids.synchronize() = std::move(ids); }

  std::vector<int> All() const { return m_ids.get(); }
  int At(int index) const { return IdAt(*m_ids.synchronize(), index); }
  int Count() const { return static_cast<int>(m_ids->size()); }
  bool Empty() const { return m_ids->empty(); }

 private:
  boost::synchronized_value<std::vector<int>> m_ids;
};

}  // namespace plenvar::talvo_camera
