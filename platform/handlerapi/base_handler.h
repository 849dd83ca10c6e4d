#pragma once

#include "platform/handlerapi/async.h"
#include "platform/handlerapi/authentication.h"
#include "platform/handlerapi/base_controller.h"
#include "platform/handlerapi/contexts.h"
#include "platform/handlerapi/device_info.h"

namespace plenvar::device_handler::inline v1_0 {

enum HdlrFunc : int { HdlrFunc_GetIpAddress = 0, HdlrFunc_SetIpAddress = 1, HdlrFunc_OemHandler = 2 };

// What a plug-in offers before any device is known. The host owns it and the controllers it creates, and keeps every
// out-parameter alive until the callback has run.
class CBaseHandler {
 public:
  virtual ~CBaseHandler() = default;

  virtual CAsyncOp queryFeature(HdlrFunc feature, bool& supported, const CCallback& callback) = 0;

  virtual CAsyncOp setIpAddress(const char* address, bool dhcp, const char* newAddress, const char* netmask,
                                const char* gateway, const char* nameServer, const CAuthentication& authentication,
                                const CFamilyId& family, const CCallback& callback) = 0;
  virtual CAsyncOp getIpAddress(const char* address, COptional<bool>& dhcp, COptional<CString>& currentAddress,
                                COptional<CString>& netmask, COptional<CString>& gateway,
                                COptional<CString>& nameServer, const CAuthentication& authentication,
                                const CFamilyId& family, const CCallback& callback) = 0;

  virtual CVector<CFamilyId> getSupportedFamilies() const = 0;
  virtual CVector<CString> getSupportedOemIds() const = 0;
  // The records belong to the handler. Null when there is none.
  virtual const COemInfo* getOemInfo(const CString& oemId) const = 0;
  virtual CVector<CString> getSupportedModelNums() const = 0;
  virtual const CModelInfo* getModelInfo(const CString& model) const = 0;

  virtual CAuthentication getDefaultAuthentication(const char* address) const = 0;
  virtual CAsyncOp testAuthentication(const char* address, const CAuthentication& authentication,
                                      const CCallback& callback) = 0;
  virtual CAsyncOp queryDevice(const char* address, const CAuthentication& authentication,
                               COptional<CDeviceId>& deviceId, const CCallback& callback) = 0;
  virtual CAsyncOp findDevices(const CTime& deadline, const CAuthentication& authentication,
                               CVector<CDiscovered>& found, const CCallback& callback) = 0;

  virtual void shutdownHandler() = 0;

  // Takes the context over, unless the result is null.
  virtual IDeviceController* createDeviceController(IDeviceContext* context, const char* address,
                                                    COptional<CError>& error) = 0;

  virtual CAsyncOp getSnapshotImage(const char* address, int input, const COptional<CString>& resolution,
                                    const CAuthentication& authentication, const CFamilyId& family, CString& image,
                                    const CCallback& callback) = 0;
};

// The type of `CreateDeviceHandler`, the C function that the host looks up in a plug-in. It takes the context over,
// unless the result is null.
using CreateDeviceHandlerFunction = CBaseHandler*(IHandlerContext* context, int majorVersion, int minorVersion);

inline constexpr int kInterfaceMajorVersion = 1;
inline constexpr int kInterfaceMinorVersion = 0;

}  // namespace plenvar::device_handler::v1_0
