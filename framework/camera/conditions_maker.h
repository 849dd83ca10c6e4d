#pragma once

#include <string>

#include "framework/services/text.h"
#include "platform/handlerapi/property.h"
#include "platform/handlerimpl/stream_ids.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace device_handler;

// Builds the scope under which a capability is looked up: `Make("camera", 1)("index", 2)` is "camera=1,index=2".
struct SConditionsMaker {
  template <typename T>
  static SConditionsMaker Make(const CString& key, const T& value) {
    return SConditionsMaker()(key, value);
  }

  template <typename T>
  SConditionsMaker& operator()(const CString& key, const T& value) {
    text += (text.empty() ? "" : ",") + key.str() + '=' + MakePropValue(value).str();
    return *this;
  }

  operator std::string() const { return text; }

  std::string text;
};

// The scope made of a request's parameters.
std::string MakeConditions(const CProperty& property);

inline std::string CameraScope(int camera) { return SConditionsMaker::Make("camera", camera); }
inline std::string InputScope(int input) { return SConditionsMaker::Make("input", input); }
inline std::string AudioScope(const handler_impl::SAudioStreamId& id) {
  return SConditionsMaker::Make("input", id.input)("codec", brisq_utility::ToText(id.codec));
}

}  // namespace plenvar::brisq_camera_base::v1_0
