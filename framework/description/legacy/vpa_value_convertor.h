#pragma once

#include <map>
#include <string>

#include "framework/description/legacy/cam_capabilities.h"

namespace plenvar::brisq_capability {

// Converts brightness, contrast, hue, sharpness and saturation between a camera's stepped range and the host's scale,
// for the library's users. The tables are shared by the whole process and have no lock: lookups may run on any number
// of threads, but not while `init` does.
class CVpaValueConvertor {
 public:
  struct VPA_VALIDVALUE {
    // The host's range.
    std::string min;
    std::string max;
    std::string step;
    // The host's value for each of the camera's. Values are compared as texts.
    std::map<std::string, std::string> table;
  };

  CVpaValueConvertor() = delete;

  // Replaces the five tables. Throws as `makeValidValuesTable` does.
  static bool init(const brisq_camera_base::BrisqCamCapabilities& caps);
  // The tables stay until the library is unloaded.
  static void release() {}

  // The valid values are the camera's minimum, maximum and step; only one or two throw std::out_of_range. None at all,
  // a range without a whole step, and one of more than 2^16 steps give the empty record. With more than 99 steps every
  // camera value is 1 to the host.
  static VPA_VALIDVALUE makeValidValuesTable(const brisq_camera_base::SBrisqString& descriptor);

  // False for a property without a table. A table of fewer than two values leaves the range as it is.
  static bool getValidValues(const std::string& property, std::string& min, std::string& max, std::string& step);

  // The empty text for what no table holds.
  static std::string toNvr(const std::string& property, const std::string& cameraValue);
  static std::string toCamera(const std::string& property, const std::string& hostValue);

 private:
  static const VPA_VALIDVALUE* Find(const std::string& property);

  static std::map<std::string, VPA_VALIDVALUE> m_vapValidValuesConvertation;
};

}  // namespace plenvar::brisq_capability
