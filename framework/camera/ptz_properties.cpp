// What a camera's PTZ can do, whether it is switched on, and the presets and patterns that are stored for it.

#include <algorithm>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/camera/conditions_maker.h"
#include "framework/camera/device_keys.h"
#include "framework/camera/item_count.h"
#include "framework/camera/ptz_position.h"
#include "framework/camera/slot_store.h"
#include "framework/description/capability/simple_capability.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

// Profiles of fixed cameras list up to two PTZ properties too, if only to say that there is none.
constexpr std::size_t kFewestPtzProperties = 3;

// Checks the slot before it asks the database. Slots count from 0, so with a count of 8 the valid
// ones are 0 to 7, and a count of 0 refuses them all. On failure the value isn't changed.
CError ReadSlotName(IDeviceContext* context, CBrisqCommon::Kind kind, int camera, int count, int slot, CString& value) {
  if (slot < 0 || slot >= count) {
    return {kOutOfRange, kFromHandler,
            kind == CBrisqCommon::kPreset ? "preset is out of range" : "pattern is out of range"};
  }
  std::string name;
  if (CError error = CBrisqCommon::DBGetPTZPreDefineName(context, kind, slot, camera, name)) return error;
  value = name;
  return CError::Success();
}

// Appends to the values without clearing them, and adds nothing when the query fails. Only slots
// in use are listed: if the database reports 0 and 3, two values are added, whatever the count.
CError ListSlots(IDeviceContext* context, CBrisqCommon::Kind kind, int camera, int count, CVector<CString>& values) {
  std::vector<int> used;
  if (CError error = CBrisqCommon::DBGetPTZPreDefineList(context, kind, camera, ListableCount(count), used))
    return error;
  for (const int slot : used) {
    values.push_back(MakePropValue(slot));
  }
  return CError::Success();
}

}  // namespace

// Judges by the number of properties: two give false, three give true.
bool CBrisqCamera::IsPtzSupported() {
  return FindCapability(PtzProperties).GetSupportedProperties().size() >= kFewestPtzProperties;
}

bool CBrisqCamera::IsPtzCamera() { return IsPtzSupported(); }

// One of the names is enough, so a camera that describes only its zoom position counts as
// absolute. The two methods below work the same way.
bool CBrisqCamera::IsAbsolutePtzSupported() { return DescribesAny({"PtzPanPos", "PtzTiltPos", "PtzZoomPos"}); }

bool CBrisqCamera::IsRelativePtzSupported() {
  return DescribesAny({"RelativePan", "RelativeTilt", "RelativeZoom", "RelativeFocus", "RelativeIris"});
}

bool CBrisqCamera::IsContinuousPtzSupported() {
  return DescribesAny({"ContinuousPan", "ContinuousTilt", "ContinuousZoom"});
}

bool CBrisqCamera::DescribesAny(std::initializer_list<const char*> names) const {
  // The double negation turns the result of the search into a plain bool. The search stops at the
  // first name found.
  return std::any_of(names.begin(), names.end(), [this](const char* name) { return !!FindCapability(name); });
}

// A stored flag wins. Otherwise a default is worked out and stored, so later calls, and
// SetPtzEnabled, find it.
CError CBrisqCamera::GetPtzEnabled(int camera, CString& value) {
  if (!ReadFromInputDb(InputClass_Video, camera, kPtzEnabledKey, value)) return CError::Success();

  // An encoder can't know whether a PTZ head is wired to an input, so there the host has to switch it on.
  if (GetDeviceClass() == DeviceClass_Encoder) {
    value = MakePropValue(false);
  } else if (CError error = GetValueFromCapability(PtzEnabled, value, CameraScope(camera))) {
    // Nothing is stored on this path, so the next call asks the capability again.
    return error;
  }
  // If the flag can't be stored, the caller gets that error, although the value is already filled
  // in.
  return WriteToInputDb(InputClass_Video, camera, kPtzEnabledKey, value);
}

CError CBrisqCamera::SetPtzEnabled(int camera, const CString& value) {
  // Only an input that has the flag can have it changed; reading it stores it.
  if (CString stored; ReadFromInputDb(InputClass_Video, camera, kPtzEnabledKey, stored)) {
    return UnsupportedOperationError();
  }
  // The value is stored as it comes, and GetPtzEnabled will return it from then on in place of the
  // default.
  return WriteToInputDb(InputClass_Video, camera, kPtzEnabledKey, value);
}

// Reads the five parts through the overload that takes them separately and joins them into one
// text, such as "pan=10&tilt=5&zoom=1&iris=2&focus=3".
CError CBrisqCamera::GetPtzPosition(int camera, CString& value, CRanged& range) {
  SPtzPosition at;
  if (CError error = GetPtzPosition(camera, at.pan, at.tilt, at.zoom, at.iris, at.focus)) return error;
  value = at.Coded();
  // A fixed range that doesn't depend on the camera or on the position just read.
  range.setRange(CSteppedRange{"1", "999", CString("1")});
  return CError::Success();
}

// The count is fetched on each call, because it is the upper bound for the slot; without it no
// name is looked up.
CError CBrisqCamera::GetPtzPresetName(int camera, int preset, CString& value) {
  CString count;
  if (CError error = GetPtzPresetCount(camera, count)) return error;
  return ReadSlotName(m_deviceContext.get(), CBrisqCommon::kPreset, camera, LeadingInt(count.str()), preset, value);
}

CError CBrisqCamera::GetPtzPatternName(int camera, int pattern, CString& value) {
  CString count;
  if (CError error = GetPtzPatternCount(camera, count)) return error;
  return ReadSlotName(m_deviceContext.get(), CBrisqCommon::kPattern, camera, LeadingInt(count.str()), pattern, value);
}

// Needs the count as well, to tell the database query how many slots to consider. A failure to get
// it leaves the list as it was.
CError CBrisqCamera::GetPtzPresetList(int camera, CVector<CString>& values) {
  CString count;
  if (CError error = GetPtzPresetCount(camera, count)) return error;
  return ListSlots(m_deviceContext.get(), CBrisqCommon::kPreset, camera, LeadingInt(count.str()), values);
}

CError CBrisqCamera::GetPtzPatternList(int camera, CVector<CString>& values) {
  CString count;
  if (CError error = GetPtzPatternCount(camera, count)) return error;
  return ListSlots(m_deviceContext.get(), CBrisqCommon::kPattern, camera, ConvertPropValue<int>(count), values);
}

}  // namespace plenvar::brisq_camera_base::v1_0
