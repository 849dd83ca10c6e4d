#include "framework/services/property_cache.h"

namespace plenvar::handler_impl {

CPvapiCache::CPvapiCache(const Fetch& fetch, const Clock& clock)
    : CTimedCache(fetch, kCacheExpiryMs, kCacheCapacity, clock) {
  InitPvapiNoCache();
}

void CPvapiCache::InitPvapiNoCache() {
  // clang-format off
  m_neverCached = {
      "InterfaceConnection",
      "PtzProperties", "PtzMethods", "PtzEnabled", "PtzPosition", "PtzNorthPos", "PtzInvert", "PtzPanPos", "PtzTiltPos",
      "PtzZoomPos", "PtzPresetCount", "PtzPresetList", "PtzPresetName", "PtzPatternCount", "PtzPatternName",
      "PtzPatternList", "PtzPort", "PtzBusAddress",
      "DryContactInputProperties", "DryContactInputCount", "DryContactInputState", "DryContactInputDeBounce",
      "DryContactInputActiveState",
      "RelayOutputProperties", "RelayOutputCount", "RelayOutputState", "RelayOutputPulse",
  };
  // clang-format on
}

CPropertyResponse CPvapiCache::operator[](const CProperty& property) {
  if (m_neverCached.contains(property.getName().str())) return FetchValue(property);
  const boost::lock_guard lock(m_mutex);
  return CTimedCache::operator[](property);
}

void CPvapiCache::SetValue(const CProperty& property, const CPropertyResponse& response) {
  if (!response.getError()) CTimedCache::SetValue(property, response);
}

}  // namespace plenvar::handler_impl
