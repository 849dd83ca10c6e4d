// The controller's life, its queries, and position and movement.

#include "framework/handler/ptz/ptz_controller.h"

#include <functional>
#include <utility>

#include <boost/thread/lock_guard.hpp>

#include "framework/camera/camera_errors.h"
#include "framework/camera/ptz_position.h"
#include "framework/services/async_command.h"
#include "framework/services/log.h"
#include "framework/services/text.h"

namespace plenvar::brisq_ptz_controller::inline v1_0 {
namespace {

using brisq_camera_base::SPtzPosition;
using brisq_utility::CompleteAtOnce;
using brisq_utility::LeadingInt;

constexpr auto kAbsoluteMovements = static_cast<PtzMovement>(PtzMovement_Absolute | PtzMovement_AbsoluteCoded);
constexpr auto kRelativeMovements = static_cast<PtzMovement>(PtzMovement_Relative | PtzMovement_Continuous);

bool IsAxis(PtzAxis axis) { return axis == PtzAxis_Pan || axis == PtzAxis_Tilt || axis == PtzAxis_Zoom; }

bool Supports(CBrisqCamera& camera, PtzMovement movement) {
  switch (movement) {
    case PtzMovement_Absolute:
    case PtzMovement_AbsoluteCoded:
      return camera.IsAbsolutePtzSupported();
    case PtzMovement_Relative:
      return camera.IsRelativePtzSupported();
    case PtzMovement_Continuous:
      return camera.IsContinuousPtzSupported();
    case PtzMovement_Flip:
      return camera.IsPtzFlipSupported();
    default:
      return false;
  }
}

PtzMovement Movements(CBrisqCamera& camera) {
  const bool relative = camera.IsRelativePtzSupported() || camera.IsContinuousPtzSupported();
  if (camera.IsAbsolutePtzSupported()) return kAbsoluteMovements;
  return relative ? kRelativeMovements : PtzMovement_None;
}

CAsyncOp Unsupported(const CCallback& callback, const std::string& operation) {
  return CompleteAtOnce(callback, CError(kNotSupported, kFromHandler, '"' + operation + "\" is not supported"));
}

CError NoPosition() { return {kAccessFailure, kFromUnspecified, "Could not access device"}; }

}  // namespace

CPtzController::CPtzController(const boost::shared_ptr<IDeviceContext>& context, int channel,
                               const std::string& /*address*/, const boost::shared_ptr<CBrisqCamera>& camera,
                               unsigned /*patternCount*/, SRecordingClock clock)
    : m_channel(channel),
      m_context(context),
      m_camera(camera),
      m_clock(std::move(clock)),
      m_credentials(context->getAuthentication()) {
  m_worker.Start([this] { ThreadRun(); });
}

CPtzController::~CPtzController() { StopWorker(); }

void CPtzController::ThreadRun() { m_worker.Run(); }

CAuthentication CPtzController::RefreshCredentials() {
  CAuthentication credentials = m_context->getAuthentication();
  const boost::lock_guard lock(m_mutex);
  m_credentials = credentials;
  return credentials;
}

// Answered at once

CAsyncOp CPtzController::queryMovement(PtzAxis axis, PtzMovement movement, bool& supported, const CCallback& callback) {
  supported = IsAxis(axis) && Supports(*m_camera, movement);
  return CompleteAtOnce(callback, CError::Success());
}

CAsyncOp CPtzController::queryAxisMovement(PtzAxis axis, PtzMovement& movements, const CCallback& callback) {
  movements = IsAxis(axis) ? Movements(*m_camera) : PtzMovement_None;
  return CompleteAtOnce(callback, CError::Success());
}

CAsyncOp CPtzController::queryFeature(PtzFeature feature, bool& supported, const CCallback& callback) {
  supported = (feature == PtzFeature_Presets && m_camera->IsPtzPresetSupported()) ||
              (feature == PtzFeature_Patterns && m_camera->IsPtzPatternSupported());
  return CompleteAtOnce(callback, CError::Success());
}

CAsyncOp CPtzController::moveToFlipped(const CCallback& callback) {
  // The one command that runs on the host's thread. It fails like those on the worker.
  CError result = brisq_utility::OperationProblemError();
  try {
    result = m_camera->SetPtzFlipped(m_channel);
  } catch (...) {
    brisq_utility::LogCaughtException();
  }
  return CompleteAtOnce(callback, result);
}

CAsyncOp CPtzController::EnterMenu(const CCallback& callback) { return Unsupported(callback, __func__); }
CAsyncOp CPtzController::ExitMenu(const CCallback& callback) { return Unsupported(callback, __func__); }
CAsyncOp CPtzController::MenuSelect(const CCallback& callback) { return Unsupported(callback, __func__); }
CAsyncOp CPtzController::MenuUp(const CCallback& callback) { return Unsupported(callback, __func__); }
CAsyncOp CPtzController::MenuDown(const CCallback& callback) { return Unsupported(callback, __func__); }
CAsyncOp CPtzController::MenuLeft(const CCallback& callback) { return Unsupported(callback, __func__); }
CAsyncOp CPtzController::MenuRight(const CCallback& callback) { return Unsupported(callback, __func__); }

// Position

int CPtzController::getPTZPos(std::string& pan, std::string& tilt, std::string& zoom, std::string& iris,
                              std::string& focus) {
  return m_camera->GetPtzPosition(m_channel, pan, tilt, zoom, iris, focus) ? -1 : 0;
}

CAsyncOp CPtzController::getPosition(int& pan, int& tilt, int& zoom, const CCallback& callback) {
  return Queue(callback, &CPtzController::getPositionSync, std::ref(pan), std::ref(tilt), std::ref(zoom));
}

void CPtzController::getPositionSync(int& pan, int& tilt, int& zoom, const CCallback& callback,
                                     const CAuthentication& /*login*/) {
  SPtzPosition at;
  if (getPTZPos(at.pan, at.tilt, at.zoom, at.iris, at.focus) != 0) return Call(callback, NoPosition());
  pan = LeadingInt(at.pan);
  tilt = LeadingInt(at.tilt);
  zoom = LeadingInt(at.zoom);
  Call(callback, CError::Success());
}

CAsyncOp CPtzController::getCodedPosition(CString& position, const CCallback& callback) {
  return Queue(callback, &CPtzController::getCodedPositionSync, std::ref(position));
}

void CPtzController::getCodedPositionSync(CString& position, const CCallback& callback,
                                          const CAuthentication& /*login*/) {
  SPtzPosition at;
  if (getPTZPos(at.pan, at.tilt, at.zoom, at.iris, at.focus) != 0) return Call(callback, NoPosition());
  position = at.Coded();
  Call(callback, CError::Success());
}

CAsyncOp CPtzController::getAxisPosition(PtzAxis axis, int& position, const CCallback& callback) {
  return Queue(callback, &CPtzController::getAxisPositionSync, axis, std::ref(position));
}

void CPtzController::getAxisPositionSync(PtzAxis axis, int& position, const CCallback& callback,
                                         const CAuthentication& /*login*/) {
  SPtzPosition at;
  if (getPTZPos(at.pan, at.tilt, at.zoom, at.iris, at.focus) != 0) return Call(callback, NoPosition());
  const std::string byAxis[] = {at.pan, at.tilt, at.zoom};
  position = IsAxis(axis) ? LeadingInt(byAxis[axis]) : 0;
  Call(callback, CError::Success());
}

// Movement

CAsyncOp CPtzController::moveTo(int pan, int tilt, int zoom, const CCallback& callback) {
  return Queue(callback, &CPtzController::moveToSync, pan, tilt, zoom);
}

void CPtzController::moveToSync(int pan, int tilt, int zoom, const CCallback& callback,
                                const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetAbsolutePtz(m_channel, pan, tilt, zoom));
}

CAsyncOp CPtzController::moveToCodedPosition(const CString& position, const CCallback& callback) {
  return Queue(callback, &CPtzController::moveToCodedPositionSync, position);
}

void CPtzController::moveToCodedPositionSync(const CString& position, const CCallback& callback,
                                             const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetPtzPosition(m_channel, position));
}

CAsyncOp CPtzController::moveAxisTo(PtzAxis axis, int position, const CCallback& callback) {
  return Queue(callback, &CPtzController::moveAxisToSync, axis, position);
}

void CPtzController::moveAxisToSync(PtzAxis axis, int position, const CCallback& callback,
                                    const CAuthentication& /*login*/) {
  const CString text = std::to_string(position);
  switch (axis) {
    case PtzAxis_Pan:
      return Call(callback, m_camera->SetPtzPanPos(m_channel, text));
    case PtzAxis_Tilt:
      return Call(callback, m_camera->SetPtzTiltPos(m_channel, text));
    case PtzAxis_Zoom:
      return Call(callback, m_camera->SetPtzZoomPos(m_channel, text));
    default:
      return Call(callback, brisq_camera_base::UnsupportedFeatureError());
  }
}

CAsyncOp CPtzController::moveBy(int pan, int tilt, int zoom, int /*panSpeed*/, int /*tiltSpeed*/, int focus, int iris,
                                const CCallback& callback) {
  return Queue(callback, &CPtzController::moveBySync, pan, tilt, zoom, focus, iris);
}

void CPtzController::moveBySync(int pan, int tilt, int zoom, int focus, int iris, const CCallback& callback,
                                const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetRelativePtz(m_channel, pan, tilt, zoom, iris, focus));
}

CAsyncOp CPtzController::moveAt(int pan, int tilt, int zoom, const CCallback& callback) {
  return Queue(callback, &CPtzController::moveAtSync, pan, tilt, zoom);
}

void CPtzController::moveAtSync(int pan, int tilt, int zoom, const CCallback& callback,
                                const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetContinuousPtz(m_channel, pan, tilt, zoom));
}

CAsyncOp CPtzController::moveFocusAt(int speed, const CCallback& callback) {
  return Queue(callback, &CPtzController::moveFocusAtSync, speed);
}

void CPtzController::moveFocusAtSync(int speed, const CCallback& callback, const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetContinuousPtzFocus(m_channel, speed));
}

CAsyncOp CPtzController::moveIrisAt(int speed, const CCallback& callback) {
  return Queue(callback, &CPtzController::moveIrisAtSync, speed);
}

void CPtzController::moveIrisAtSync(int speed, const CCallback& callback, const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetContinuousPtzIris(m_channel, speed));
}

CAsyncOp CPtzController::LensRefocus(const CCallback& callback) {
  return Queue(callback, &CPtzController::LensRefocusSync);
}

void CPtzController::LensRefocusSync(const CCallback& callback, const CAuthentication& /*login*/) {
  Call(callback, m_camera->SetLensRefocus(m_channel));
}

}  // namespace plenvar::brisq_ptz_controller::v1_0
