#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plenvar::brisq_camera_base::inline v1_0 {

// A request to a camera, as a data file describes it.
struct SBrisqUrl {
  std::string protocol;  // only stream descriptions have one
  std::string port;      // empty for the scheme's own
  std::string base;      // the path, with or without a leading "/"
  std::vector<std::pair<std::string, std::string>> params;
  std::vector<std::string> responseKeys;  // what to look up in the answer

  // The URL of an HTTP GET, with nothing escaped and no credentials. Empty without a path.
  std::string ToString(const std::string& host) const;
};

}  // namespace plenvar::brisq_camera_base::v1_0
