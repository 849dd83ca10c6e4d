// The controller's operations that hand the host a live object: a stream or a PTZ controller.

#include "framework/camera/brisq_camera.h"
#include "framework/camera/device_keys.h"
#include "framework/handler/brisq_controller.h"
#include "framework/services/text.h"

namespace plenvar::brisq_controller::inline v1_0 {

using brisq_camera_base::kPtzEnabledKey;

CAsyncOp CBrisqController::createVideoStream(IStreamController*& stream, const CString& id, const CCallback& callback) {
  return m_worker.Queue(callback, [this, &stream, id](auto& done) { CreateVideoStreamAsync(stream, id, done); });
}

CAsyncOp CBrisqController::createAudioStream(IStreamController*& stream, const CString& id, const CCallback& callback) {
  return m_worker.Queue(callback, [this, &stream, id](auto& done) { CreateAudioStreamAsync(stream, id, done); });
}

CAsyncOp CBrisqController::createMultiEventStream(IEventStreamController*& stream, const CCallback& callback) {
  return m_worker.Queue(callback, [this, &stream](auto& done) { CreateMultiEventStreamAsync(stream, done); });
}

CAsyncOp CBrisqController::createVideoAnalyticsStream(IStreamController*& stream, const CString& type,
                                                      const CCallback& callback) {
  return m_worker.Queue(callback,
                        [this, &stream, type](auto& done) { CreateVideoAnalyticsStreamAsync(stream, type, done); });
}

CAsyncOp CBrisqController::createEventStream(IStreamController*& stream, int input, const CCallback& callback) {
  // The callback runs without the lock, so it may ask for the next stream.
  return CompleteAtOnce(callback, [&] {
    const boost::lock_guard lock(m_eventStreamMutex);
    return IfInitialized([&] { return m_camera->CreateEventStream(stream, input); });
  });
}

void CBrisqController::CreateVideoStreamAsync(IStreamController*& stream, const CString& id,
                                              const CCallback& callback) {
  CString state;
  m_camera->CheckTcpConnection(0, state);  // refreshes what IsDeviceOnline answers
  if (!m_camera->IsDeviceOnline(0) || !m_camera->initialize()) return Call(callback, NotInitializedError());

  // Setting a stream up can change the camera's settings, even when it fails or throws. Only this thread fills the
  // cache.
  m_cache.EraseAll();
  Call(callback, m_camera->CreateVideoStream(stream, id));
}

void CBrisqController::CreateAudioStreamAsync(IStreamController*& stream, const CString& id,
                                              const CCallback& callback) {
  Call(callback, IfInitialized([&] { return m_camera->CreateAudioStream(stream, id); }));
}

void CBrisqController::CreateMultiEventStreamAsync(IEventStreamController*& stream, const CCallback& callback) {
  Call(callback, IfInitialized([&] { return m_camera->CreateMultiEventStream(stream); }));
}

void CBrisqController::CreateVideoAnalyticsStreamAsync(IStreamController*& stream, const CString& type,
                                                       const CCallback& callback) {
  Call(callback, IfInitialized([&] { return m_camera->CreateVideoAnalyticsStream(stream, type); }));
}

void CBrisqController::InvalidateVideoStream(SVideoStreamId id) { m_camera->InvalidateVideoStream(id); }

void CBrisqController::InvalidateAudioStream(SAudioStreamId id) { m_camera->InvalidateAudioStream(id); }

void CBrisqController::InvalidateEventStream(int input) { m_camera->InvalidateEventStream(input); }

CBasePtzController* CBrisqController::createPtzController(int input, COptional<CError>& error) {
  error = CheckPtz(input);
  if (*error) return nullptr;

  // A camera that can't count its patterns can still move, so the host gets both the error and a controller.
  CString patternCount;
  error = m_camera->GetPtzPatternCount(input, patternCount);
  return brisq_obj_factory::CObjectFactory::createPtzControllerObject(m_context, input, m_address, m_camera,
                                                                      brisq_utility::LeadingInt(patternCount.str()));
}

CError CBrisqController::CheckPtz(int input) {
  if (input < 0) return {kAccessFailure, kFromUnspecified, "Invalid device input number"};
  if (!m_camera->initialize()) return {kAccessFailure, kFromDevice, "Unable to communicate with the camera"};
  if (m_camera->GetDeviceClass() == DeviceClass_Encoder) {
    if (CError error = CheckEncoderPtz(input)) return error;
  }
  if (!m_camera->IsPtzCamera()) return {kNotSupported, kFromHandler, "this is not a PTZ camera"};
  return CError::Success();
}

// An encoder can't tell what is wired to an input, so the user has to switch PTZ on for it.
CError CBrisqController::CheckEncoderPtz(int input) {
  const CString off = MakePropValue(false);
  CString enabled;
  if (CError error = m_camera->ReadFromInputDb(InputClass_Video, input, kPtzEnabledKey, enabled, off)) return error;
  if (enabled.empty()) return {kAccessFailure, kFromUnspecified, "Invalid data from config DB"};
  if (enabled == off) {
    m_context->log(kLogInfo, "%s(%d): not supported for this encoder", "createPtzController", input);
    return {kNotSupported, kFromHandler, "PTZ is not Enabled for this encoder"};
  }
  return CError::Success();
}

}  // namespace plenvar::brisq_controller::v1_0
