/*
 * Defines the calls with which a host queries, configures and streams from one device, and a base
 * class with a default answer for text streams. Most operations return a cancel handle at once and
 * report their result through the callback, filling the caller's out-parameters before that.
 * Making a PTZ controller is the exception: it returns its result directly.
 */
#pragma once

#include "platform/handlerapi/async.h"
#include "platform/handlerapi/base_ptz_controller.h"
#include "platform/handlerapi/contexts.h"
#include "platform/handlerapi/device_info.h"
#include "platform/handlerapi/property.h"
#include "platform/handlerapi/stream_controller.h"

namespace plenvar::device_handler::inline v1_0 {

enum CtlFunc : int {
  CtlFunc_Video = 0,
  CtlFunc_Audio = 1,
  CtlFunc_DryContact = 2,
  CtlFunc_Ptz = 3,
  CtlFunc_FactoryDefaults = 4,
  CtlFunc_Reboot = 5,
  CtlFunc_PowerOff = 6,
};

// What the host wants to know of each property.
enum PropReq : int { PropReq_Value, PropReq_ValueAndRange };

// Drives one device. The host owns it and the controllers it creates, and keeps every out-parameter alive until the
// callback has run.
class IDeviceController {
 public:
  virtual ~IDeviceController() = default;

  // The callback's CError tells whether the question could be answered, and "supported" holds the
  // answer. An implementation that completes later must copy the callback, as the reference may
  // end with the call.
  virtual CAsyncOp queryFeature(CtlFunc feature, bool& supported, const CCallback& callback) = 0;
  virtual CAsyncOp getSerialNum(COptional<CSerialId>& serial, const CCallback& callback) = 0;
  // The host's promise to keep arguments alive covers only out-parameters, so a later completion
  // needs its own copy of "properties".
  virtual CAsyncOp getProperties(PropReq request, const CVector<CProperty>& properties,
                                 CVector<CPropertyResponse>& responses, const CCallback& callback) = 0;
  virtual CAsyncOp setProperties(const CVector<CValueProperty>& properties, CVector<CPropertyResponse>& responses,
                                 const CCallback& callback) = 0;
  // There is no callback here, so a failure is reported through "error".
  virtual CBasePtzController* createPtzController(int input, COptional<CError>& error) = 0;

  virtual CAsyncOp initializeDevice(const CCallback& callback) = 0;
  virtual CAsyncOp initializeInput(InputClass inputClass, int input, const CCallback& callback) = 0;

  // The caller's own pointer variable is filled in, so it must still exist when the operation
  // completes.
  virtual CAsyncOp createVideoStream(IStreamController*& stream, const CString& id, const CCallback& callback) = 0;
  virtual CAsyncOp createAudioStream(IStreamController*& stream, const CString& id, const CCallback& callback) = 0;
  virtual CAsyncOp createEventStream(IStreamController*& stream, int input, const CCallback& callback) = 0;

  virtual CAsyncOp resetToFactoryDefaults(const CCallback& callback) = 0;
  virtual CAsyncOp rebootDevice(bool force, const CCallback& callback) = 0;
  virtual CAsyncOp powerOffDevice(const CCallback& callback) = 0;
  virtual CAsyncOp getLog(CString& log, unsigned int lines, const CCallback& callback) = 0;
  // Unlike the other out-parameters, "duration" is a pointer and can therefore be null.
  virtual CAsyncOp setRelayOutputPulse(int camera, int output, bool state, int* duration,
                                       const CCallback& callback) = 0;

  // Takes no input number, unlike createEventStream, and gives a different controller type.
  virtual CAsyncOp createMultiEventStream(IEventStreamController*& stream, const CCallback& callback) = 0;
  virtual CAsyncOp createVideoAnalyticsStream(IStreamController*& stream, const CString& type,
                                              const CCallback& callback) = 0;
  virtual CAsyncOp createTextStream(IStreamController*& stream, int input, const CCallback& callback) = 0;

  virtual CAsyncOp getDiscoveryInfoBrief(SDiscoveryInfo& info, const CCallback& callback) = 0;
};

// What a handler derives its controller from: it answers for the operations that a handler may leave out.
class CBaseController : public IDeviceController {
 public:
  CAsyncOp createTextStream(IStreamController*& /*stream*/, int /*input*/, const CCallback& callback) override {
    // The callback runs before this function returns, so the host must cope with a completion that
    // arrives before it has the handle. "stream" is left untouched.
    Call(callback, CError(kNotSupported, kFromUnspecified, "The device has no text streams"));
    return CAsyncOp::Noncancelable();
  }
};

}  // namespace plenvar::device_handler::v1_0
