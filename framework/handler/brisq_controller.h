#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "framework/handler/object_factory.h"
#include "framework/services/command_worker.h"
#include "framework/services/log.h"
#include "framework/services/property_cache.h"
#include "framework/services/property_ids.h"
#include "platform/handlerapi/base_controller.h"
#include "platform/handlerimpl/stream_ids.h"

namespace plenvar::brisq_controller::inline v1_0 {

using namespace device_handler;
using brisq_camera_base::CBrisqCamera;
using brisq_handler_base::EP_PROPERTY_ID;
using brisq_utility::CBrisqModelList;
using handler_impl::SAudioStreamId;
using handler_impl::SVideoStreamId;

// The host's controller of one device. The host owns it; it shares the device context and the camera with the streams
// and PTZ controllers that it hands out.
//
// Operations are queued, and run in order on the controller's own thread, in the `…Async` bodies. Only
// createEventStream, createPtzController and getDiscoveryInfoBrief run on the caller's. A callback may delete the
// controller, so completing it is the last thing that a body does.
class CBrisqController : public CBaseController {
 public:
  // Takes the context over.
  CBrisqController(IDeviceContext* context, const std::string& address, const std::string& dataDirectory,
                   const boost::shared_ptr<CBrisqModelList>& modelList);
  ~CBrisqController() override;

  CAsyncOp queryFeature(CtlFunc feature, bool& supported, const CCallback& callback) override;
  CAsyncOp getSerialNum(COptional<CSerialId>& serial, const CCallback& callback) override;
  CAsyncOp getProperties(PropReq request, const CVector<CProperty>& properties, CVector<CPropertyResponse>& responses,
                         const CCallback& callback) override;
  CAsyncOp setProperties(const CVector<CValueProperty>& properties, CVector<CPropertyResponse>& responses,
                         const CCallback& callback) override;
  CBasePtzController* createPtzController(int input, COptional<CError>& error) override;

  CAsyncOp initializeDevice(const CCallback& callback) override;
  CAsyncOp initializeInput(InputClass inputClass, int input, const CCallback& callback) override;

  CAsyncOp createVideoStream(IStreamController*& stream, const CString& id, const CCallback& callback) override;
  CAsyncOp createAudioStream(IStreamController*& stream, const CString& id, const CCallback& callback) override;
  CAsyncOp createEventStream(IStreamController*& stream, int input, const CCallback& callback) override;

  CAsyncOp resetToFactoryDefaults(const CCallback& callback) override;
  CAsyncOp rebootDevice(bool force, const CCallback& callback) override;
  CAsyncOp powerOffDevice(const CCallback& callback) override;
  CAsyncOp getLog(CString& log, unsigned int lines, const CCallback& callback) override;
  CAsyncOp setRelayOutputPulse(int camera, int output, bool state, int* duration, const CCallback& callback) override;

  CAsyncOp createMultiEventStream(IEventStreamController*& stream, const CCallback& callback) override;
  CAsyncOp createVideoAnalyticsStream(IStreamController*& stream, const CString& type,
                                      const CCallback& callback) override;

  CAsyncOp getDiscoveryInfoBrief(SDiscoveryInfo& info, const CCallback& callback) override;

 protected:
  // A derived controller calls this first thing in its destructor: from then on none of its bodies runs.
  void StopWorker() { m_worker.Stop(); }

  // Device operations: brisq_controller.cpp.
  virtual void QueryFeatureAsync(CtlFunc feature, bool& supported, const CCallback& callback,
                                 CAuthentication authentication);
  virtual void GetSerialNumAsync(COptional<CSerialId>& serial, const CCallback& callback,
                                 CAuthentication authentication);
  virtual void InitializeDeviceAsync(const CCallback& callback);
  virtual void InitializeInputAsync(InputClass inputClass, int input, const CCallback& callback);
  virtual void RebootDeviceAsync(bool force, const CCallback& callback);
  virtual void ResetToFactoryDefaultsAsync(const CCallback& callback);
  virtual void PowerOffDeviceAsync(const CCallback& callback);
  virtual void GetLogAsync(CString& log, unsigned int lines, const CCallback& callback);
  virtual void SetRelayOutputPulseAsync(int camera, int output, bool state, int* duration, const CCallback& callback);
  virtual bool InitializeCameraCapability();

  // Batches and single properties: properties/property_service.cpp.
  virtual void GetPropertiesAsync(PropReq request, const CVector<CProperty>& properties,
                                  CVector<CPropertyResponse>& responses, const CCallback& callback,
                                  CAuthentication authentication);
  virtual void SetPropertiesAsync(const CVector<CValueProperty>& properties, CVector<CPropertyResponse>& responses,
                                  const CCallback& callback, CAuthentication authentication);
  virtual CPropertyResponse GetProperty(const CProperty& property);
  virtual CPropertyResponse SetProperty(const CValueProperty& property);
  virtual SAudioStreamId GetAudioStreamParam(const CProperty& property);

  // One reader for each group: properties/readers.cpp.
  virtual CError GetUnitProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetInterfaceProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetCameraProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetLensProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetVpaProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetVideoCodecProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetVideoResourceProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetVideoEventProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetVideoAnalyticsProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetAudioInputProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetPtzProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetDryContactProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);
  virtual CError GetRelayOutputProperty(CValueProperty& value, CRanged& range, EP_PROPERTY_ID id);

  // One writer for each group: properties/writers.cpp.
  virtual CError SetCameraProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetLensProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetVpaProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetVideoCodecProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetVideoResourceProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetAudioInputProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetPtzProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetVideoEventProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetVideoAnalyticsProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetDryContactProperty(const CValueProperty& value, EP_PROPERTY_ID id);
  virtual CError SetRelayOutputProperty(const CValueProperty& value, EP_PROPERTY_ID id);

  // Streams: controller_streams.cpp.
  virtual void CreateVideoStreamAsync(IStreamController*& stream, const CString& id, const CCallback& callback);
  virtual void CreateAudioStreamAsync(IStreamController*& stream, const CString& id, const CCallback& callback);
  virtual void CreateMultiEventStreamAsync(IEventStreamController*& stream, const CCallback& callback);
  virtual void CreateVideoAnalyticsStreamAsync(IStreamController*& stream, const CString& type,
                                               const CCallback& callback);
  virtual void InvalidateVideoStream(SVideoStreamId id);
  virtual void InvalidateAudioStream(SAudioStreamId id);
  virtual void InvalidateEventStream(int input);

  const boost::shared_ptr<IDeviceContext> m_context;
  const std::string m_address;
  const boost::shared_ptr<CBrisqCamera> m_camera;

 private:
  using Operation = boost::function<CError()>;

  // Not virtual: the thread starts while a derived part is still to be constructed.
  void ThreadRun();
  // Only for use in a catch block.
  void LogFailure(const char* operation);

  // The frames of the operations. The first two run theirs only on a camera that is initialised.
  CError DeviceOperation(const Operation& operation, brisq_utility::SCallSite site = {});
  CError IfInitialized(const Operation& operation);
  CAsyncOp CompleteAtOnce(const CCallback& callback, const Operation& operation, brisq_utility::SCallSite site = {});
  static CError NotInitializedError();

  CError ReadProperty(brisq_handler_base::PropertyGroup group, CValueProperty& value, CRanged& range,
                      EP_PROPERTY_ID id);
  CError WriteProperty(brisq_handler_base::PropertyGroup group, const CValueProperty& value, EP_PROPERTY_ID id);

  CError CheckPtz(int input);
  CError CheckEncoderPtz(int input);

  // Keeps an event stream from being built between a change of a contact's active state and the invalidation.
  boost::mutex m_eventStreamMutex;
  handler_impl::CPvapiCache m_cache;
  brisq_utility::CCommandWorker m_worker;
};

}  // namespace plenvar::brisq_controller::v1_0
