#pragma once

#include <string>

namespace plenvar::brisq_camera_base::inline v1_0 {

// Where a PTZ head is, in the camera's own words.
struct SPtzPosition {
  std::string pan, tilt, zoom, iris, focus;

  // The form in which the host keeps a position.
  std::string Coded() const {
    return "pan=" + pan + "&tilt=" + tilt + "&zoom=" + zoom + "&iris=" + iris + "&focus=" + focus;
  }
};

}  // namespace plenvar::brisq_camera_base::v1_0
