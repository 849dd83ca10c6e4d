#pragma once

// The host interface's asynchronous operations as plain calls, for a host that has nothing else to do meanwhile.

#include <future>
#include <memory>

#include "platform/handlerapi/base_handler.h"
#include "tools/dhctl/host/contexts.h"

namespace plenvar::host {

// Starts an operation with the callback that it is given, and waits for the result:
//   Await([&](const CCallback& done) { controller.rebootDevice(false, done); })
template <typename Start>
CError Await(Start start) {
  const auto promise = std::make_shared<std::promise<CError>>();
  std::future<CError> result = promise->get_future();
  start(CCallback([promise](const CError& error) { promise->set_value(error); }));
  return result.get();
}

// Null when the handler refuses the device.
std::unique_ptr<IDeviceController> OpenDevice(CBaseHandler& handler, const SDevice& device);

// One property. When the whole request fails, that is the response's error.
CPropertyResponse ReadProperty(IDeviceController& controller, const CString& name,
                               const CVector<CParameter>& parameters = {});
CError WriteProperty(IDeviceController& controller, const CString& name, const CString& value,
                     const CVector<CParameter>& parameters = {});

}  // namespace plenvar::host
