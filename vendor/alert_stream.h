#pragma once

// The text of a device's alert stream: one XML document for each alert, with anything in between.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plenvar::talvo_camera {

// The complete documents in a text, each from an opening tag to the next closing one.
std::vector<std::string> ExtractValidXmlFromAlertStream(const std::string& text);

// Finds the documents in a stream that arrives in pieces. It finds the same ones wherever the pieces are cut.
class CAlertAssembler {
 public:
  // A longer document is dropped.
  static constexpr std::size_t kMaxAlertSize = std::size_t{64} * 1024;

  // The documents that these bytes complete. One that the device broke off doesn't spoil the next.
  std::vector<std::string> Feed(std::string_view bytes);
  // For a new stream.
  void Reset() { m_tail.clear(); }

 private:
  std::string m_tail;
};

}  // namespace plenvar::talvo_camera
