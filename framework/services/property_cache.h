#pragma once

#include <set>
#include <string_view>

#include "framework/services/timed_cache.h"
#include "platform/handlerapi/property.h"

namespace plenvar::handler_impl {

using namespace device_handler;

// A device controller's cache of property answers. It never holds a failure, nor a property that changes by itself.
// The fetch of a cacheable property runs under the cache's lock.
class CPvapiCache : public CTimedCache<CProperty, CPropertyResponse, int> {
 public:
  explicit CPvapiCache(const Fetch& fetch, const Clock& clock = std::chrono::system_clock::now);

  CPropertyResponse operator[](const CProperty& property) override;
  void SetValue(const CProperty& property, const CPropertyResponse& response) override;

 private:
  void InitPvapiNoCache();

  std::set<std::string_view> m_neverCached;
};

}  // namespace plenvar::handler_impl
