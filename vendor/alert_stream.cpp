#include "vendor/alert_stream.h"

namespace plenvar::talvo_camera {
namespace {

constexpr std::string_view kOpening = "<EventNotificationAlert";
constexpr std::string_view kClosing = "</EventNotificationAlert>";

}  // namespace

std::vector<std::string> ExtractValidXmlFromAlertStream(const std::string& text) {
  std::vector<std::string> documents;
  for (std::size_t start = text.find(kOpening); start != std::string::npos;) {
    const std::size_t closing = text.find(kClosing, start);
    if (closing == std::string::npos) break;
    const std::size_t end = closing + kClosing.size();
    documents.push_back(text.substr(start, end - start));
    start = text.find(kOpening, end);
  }
  return documents;
}

std::vector<std::string> CAlertAssembler::Feed(std::string_view bytes) {
  std::vector<std::string> documents;
  for (const char byte : bytes) {
    // What stays may be the start of an opening tag, but is never a whole one.
    if (m_tail.size() == kMaxAlertSize) m_tail.erase(0, m_tail.size() - (kOpening.size() - 1));
    m_tail += byte;

    if (byte == kOpening.back() && m_tail.ends_with(kOpening)) {
      m_tail = kOpening;
    } else if (byte == kClosing.back() && m_tail.ends_with(kClosing)) {
      if (m_tail.starts_with(kOpening)) documents.push_back(m_tail);
      m_tail.clear();
    }
  }
  return documents;
}

}  // namespace plenvar::talvo_camera
