#include "framework/services/brisq_url.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

std::string SBrisqUrl::ToString(const std::string& host) const {
  if (base.empty()) return {};

  std::string url = "http://" + host;
  if (!port.empty()) url += ':' + port;
  if (!base.starts_with('/')) url += '/';
  url += base;

  char separator = '?';
  for (const auto& [name, value] : params) {
    url += std::exchange(separator, '&') + name;
    if (!value.empty()) url += '=' + value;
  }
  return url;
}

}  // namespace plenvar::brisq_camera_base::v1_0
