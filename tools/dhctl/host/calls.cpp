/*
 * Opens a device's controller, and reads or writes one property at a time. The interface takes
 * lists of properties and answers through a callback, so each call sends a list of one and blocks
 * in Await until the result is there.
 */
#include "tools/dhctl/host/calls.h"

namespace plenvar::host {

std::unique_ptr<IDeviceController> OpenDevice(CBaseHandler& handler, const SDevice& device) {
  IDeviceContext* const context = new CDeviceContext(device);
  COptional<CError> error;
  // A controller that fails to be constructed has taken the context over all the same.
  std::unique_ptr<IDeviceController> controller(handler.createDeviceController(context, device.address.c_str(), error));
  if (!controller) delete context;
  return controller;
}

CPropertyResponse ReadProperty(IDeviceController& controller, const CString& name,
                               const CVector<CParameter>& parameters) {
  const CProperty property(name, parameters);
  // Filled in by the operation. It may be a local because Await returns only after the callback.
  CVector<CPropertyResponse> responses;
  const CError result = Await(
      [&](const CCallback& done) { controller.getProperties(PropReq_ValueAndRange, {property}, responses, done); });
  // Folds both kinds of failure into one response, so that a caller has only getError to check. A
  // request that succeeds must bring one response, or at() throws.
  return result ? CPropertyResponse(CValueProperty(property), result) : responses.at(0);
}

CError WriteProperty(IDeviceController& controller, const CString& name, const CString& value,
                     const CVector<CParameter>& parameters) {
  const CValueProperty property(CProperty(name, parameters), {value});
  CVector<CPropertyResponse> responses;
  const CError result = Await([&](const CCallback& done) { controller.setProperties({property}, responses, done); });
  // The request as a whole can succeed while the device rejects the property, so the property's
  // own error is returned then.
  return result ? result : responses.at(0).getError();
}

}  // namespace plenvar::host
