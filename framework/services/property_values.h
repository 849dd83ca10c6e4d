#pragma once

#include "platform/handlerapi/property.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

using namespace device_handler;

// Makes `value` the property's only value.
template <typename T>
void SetValue(CValueProperty& property, const T& value) {
  property.setValues({MakePropValue(value)});
}

template <typename Range>
void SetRange(CRanged& ranged, const Range& range) {
  ranged.setRange(range);
}

}  // namespace plenvar::brisq_camera_base::v1_0
