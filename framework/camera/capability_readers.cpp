// The readers through which every answer from the capability profile goes, and the feature tests on top of them.

#include <cstdint>

#include <boost/lexical_cast.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/camera_errors.h"
#include "framework/description/capability/simple_capability.h"
#include "framework/services/text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using brisq_capability::CSimpleCapability;
using Capability = brisq_capability::CProperty;

CError ReadDefault(const Capability& capability, const std::string& scope, CString& value) {
  const brisq_capability::CDefaultValue element = capability.GetDefaultValue(scope);
  if (!element) return {kNotSupported, kFromHandler, "empty defaultValue Node"};
  std::string text = element.GetValue();
  if (text.empty()) return {kNotSupported, kFromHandler, "empty defaultValue"};
  value = std::move(text);
  return CError::Success();
}

// A group lists its members, and one that the profile lacks has none. Any other property lists its default's items.
CError ReadList(EP_PROPERTY_ID id, const Capability& capability, const std::string& scope, CVector<CString>& values) {
  std::vector<std::string> items;
  if (CSimpleCapability::IsGroupId(id)) {
    items = capability.GetSupportedProperties();
  } else if (!capability) {
    return UnsupportedPropertyError();
  } else if (CString text; !ReadDefault(capability, scope, text)) {
    items = Split(text.str(), ',');
  }
  values.insert(values.end(), items.begin(), items.end());
  return CError::Success();
}

bool CountsAny(const Capability& capability) {
  const brisq_capability::CDefaultValue count = capability.GetDefaultValue({});
  return count && count.GetValue<int>() > 0;
}

}  // namespace

Capability CBrisqCamera::FindCapability(EP_PROPERTY_ID id, const std::string& scope) const {
  const CSimpleCapability* const profile = GetProfile();
  return profile ? profile->GetProperty(id, scope) : Capability({}, ToText(id));
}

Capability CBrisqCamera::FindCapability(const std::string& name, const std::string& scope) const {
  const CSimpleCapability* const profile = GetProfile();
  return profile ? profile->GetProperty(name, scope) : Capability({}, name);
}

CError CBrisqCamera::GetValueFromCapability(EP_PROPERTY_ID id, CString& value, const std::string& scope) {
  const Capability capability = FindCapability(id, scope);
  return capability ? ReadDefault(capability, scope, value) : UnsupportedPropertyError();
}

CError CBrisqCamera::GetRangeFromCapability(EP_PROPERTY_ID id, CRanged& range, const std::string& scope) {
  const Capability capability = FindCapability(id, scope);
  if (!capability) return UnsupportedPropertyError();
  range = capability.GetValidValues(scope).GetRanged();
  return CError::Success();
}

CError CBrisqCamera::GetValueRangeFromCapability(EP_PROPERTY_ID id, CString& value, CRanged& range,
                                                 const std::string& scope) {
  const Capability capability = FindCapability(id, scope);
  if (!capability) return UnsupportedPropertyError();
  range = capability.GetValidValues(scope).GetRanged();  // also when there is no default
  return ReadDefault(capability, scope, value);
}

CError CBrisqCamera::GetValueListFromCapability(EP_PROPERTY_ID id, CVector<CString>& values, const std::string& scope) {
  return GetProfile() ? ReadList(id, FindCapability(id, scope), scope, values) : UnsupportedPropertyError();
}

CError CBrisqCamera::GetValueListRangeFromCapability(EP_PROPERTY_ID id, CVector<CString>& values, CRanged& range,
                                                     const std::string& scope) {
  if (CError error = CBrisqCamera::GetValueListFromCapability(id, values, scope)) return error;
  range = CSimpleCapability::IsGroupId(id) ? CRanged() : FindCapability(id, scope).GetValidValues(scope).GetRanged();
  return CError::Success();
}

bool CBrisqCamera::IsAudioSupported() { return CountsAny(FindCapability(AudioInputCount)); }

bool CBrisqCamera::IsDryContactSupported() { return CountsAny(FindCapability(DryContactInputCount)); }

bool CBrisqCamera::IsPtzPresetSupported() { return HasPtzSlots(PtzPresetCount, __func__); }

bool CBrisqCamera::IsPtzPatternSupported() { return HasPtzSlots(PtzPatternCount, __func__); }

bool CBrisqCamera::HasPtzSlots(EP_PROPERTY_ID count, const char* operation) const {
  try {
    return CountsAny(FindCapability(count));
  } catch (const boost::bad_lexical_cast&) {
    m_deviceContext->log(kLogError, "(%s) Value Error!", operation);
    return false;
  }
}

int CBrisqCamera::InputBase(EP_PROPERTY_ID id) {
  const std::string base = FindCapability(id).GetDefaultValue({}).GetBase();
  return base.empty() ? 0 : boost::lexical_cast<int>(base);
}

int CBrisqCamera::ReIndex(int index, EP_PROPERTY_ID id) {
  return boost::numeric_cast<int>(std::int64_t{index} + InputBase(id));
}

}  // namespace plenvar::brisq_camera_base::v1_0
