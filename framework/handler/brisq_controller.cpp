#include "framework/handler/brisq_controller.h"

#include "framework/camera/brisq_camera.h"
#include "framework/services/async_command.h"

namespace plenvar::brisq_controller::inline v1_0 {
namespace {

using brisq_utility::SCallSite;

constexpr char kUnreachableFormat[] = "%s: unable to communicate with camera";

boost::shared_ptr<CBrisqCamera> CreateCamera(const boost::shared_ptr<IDeviceContext>& context,
                                             const std::string& address, const std::string& dataDirectory,
                                             const boost::shared_ptr<CBrisqModelList>& modelList) {
  CBrisqCamera* camera =
      brisq_obj_factory::CObjectFactory::createCameraObject(context, address, modelList, dataDirectory);
  if (!camera) throw CError(kGeneralFailure, kFromHandler, "The plug-in created no camera");
  return boost::shared_ptr<CBrisqCamera>(camera);
}

bool Supports(CBrisqCamera& camera, CtlFunc feature) {
  switch (feature) {
    case CtlFunc_Video:
      return true;
    case CtlFunc_Audio:
      return camera.IsAudioSupported();
    case CtlFunc_DryContact:
      return camera.IsDryContactSupported();
    case CtlFunc_Ptz:
      return camera.IsPtzSupported();
    case CtlFunc_FactoryDefaults:
      return camera.IsFactoryDefaultsSupported();
    case CtlFunc_Reboot:
      return camera.IsRebootSupported();
    case CtlFunc_PowerOff:
      return camera.IsPowerOffSupported();
  }
  return false;
}

CError InitializeInput(CBrisqCamera& camera, InputClass inputClass, int input) {
  switch (inputClass) {
    case InputClass_Video:
      return camera.InitializeVideoInput(input);
    case InputClass_Audio:
      return camera.InitializeAudioInput(input);
    case InputClass_Event:
      return camera.InitializeEventInput(input);
  }
  return {kSuccess, kFromHandler, "InitializeInputAsync done"};
}

}  // namespace

CBrisqController::CBrisqController(IDeviceContext* context, const std::string& address,
                                   const std::string& dataDirectory,
                                   const boost::shared_ptr<CBrisqModelList>& modelList)
    : m_context(context),
      m_address(address),
      m_camera(CreateCamera(m_context, address, dataDirectory, modelList)),
      m_cache([this](const CProperty& property) { return GetProperty(property); }) {
  m_worker.Start([this] { ThreadRun(); });
}

CBrisqController::~CBrisqController() { StopWorker(); }

CAsyncOp CBrisqController::queryFeature(CtlFunc feature, bool& supported, const CCallback& callback) {
  return m_worker.Queue(callback, [this, feature, &supported, login = m_context->getAuthentication()](auto& done) {
    QueryFeatureAsync(feature, supported, done, login);
  });
}

CAsyncOp CBrisqController::getSerialNum(COptional<CSerialId>& serial, const CCallback& callback) {
  return m_worker.Queue(callback, [this, &serial, login = m_context->getAuthentication()](auto& done) {
    GetSerialNumAsync(serial, done, login);
  });
}

CAsyncOp CBrisqController::initializeDevice(const CCallback& callback) {
  return m_worker.Queue(callback, [this](auto& done) { InitializeDeviceAsync(done); });
}

CAsyncOp CBrisqController::initializeInput(InputClass inputClass, int input, const CCallback& callback) {
  return m_worker.Queue(callback, [=, this](auto& done) { InitializeInputAsync(inputClass, input, done); });
}

CAsyncOp CBrisqController::resetToFactoryDefaults(const CCallback& callback) {
  return m_worker.Queue(callback, [this](auto& done) { ResetToFactoryDefaultsAsync(done); });
}

CAsyncOp CBrisqController::rebootDevice(bool force, const CCallback& callback) {
  return m_worker.Queue(callback, [this, force](auto& done) { RebootDeviceAsync(force, done); });
}

CAsyncOp CBrisqController::powerOffDevice(const CCallback& callback) {
  return m_worker.Queue(callback, [this](auto& done) { PowerOffDeviceAsync(done); });
}

CAsyncOp CBrisqController::getLog(CString& log, unsigned int lines, const CCallback& callback) {
  return m_worker.Queue(callback, [this, copy = log, lines](auto& done) mutable { GetLogAsync(copy, lines, done); });
}

CAsyncOp CBrisqController::setRelayOutputPulse(int camera, int output, bool state, int* duration,
                                               const CCallback& callback) {
  return m_worker.Queue(callback,
                        [=, this](auto& done) { SetRelayOutputPulseAsync(camera, output, state, duration, done); });
}

CAsyncOp CBrisqController::getDiscoveryInfoBrief(SDiscoveryInfo& info, const CCallback& callback) {
  return CompleteAtOnce(callback, [&] { return m_camera->GetDiscoveryInfoBrief(info); });
}

void CBrisqController::QueryFeatureAsync(CtlFunc feature, bool& supported, const CCallback& callback,
                                         CAuthentication /*authentication*/) {
  supported = false;
  const auto query = [&] {
    supported = Supports(*m_camera, feature);
    return CError::Success();
  };
  Call(callback, DeviceOperation(query));
}

void CBrisqController::GetSerialNumAsync(COptional<CSerialId>& serial, const CCallback& callback,
                                         CAuthentication /*authentication*/) {
  CString text;
  const CError result = DeviceOperation([&] { return m_camera->GetUnitSerial(text); });
  if (!result) serial = CSerialId(text.str());
  Call(callback, result);
}

void CBrisqController::InitializeDeviceAsync(const CCallback& callback) {
  // No failure: the camera keeps trying in the background.
  if (!m_camera->initialize()) m_context->log(kLogWarning, kUnreachableFormat, __func__);
  Call(callback, CError::Success());
}

void CBrisqController::InitializeInputAsync(InputClass inputClass, int input, const CCallback& callback) {
  Call(callback, DeviceOperation([&] { return InitializeInput(*m_camera, inputClass, input); }));
}

void CBrisqController::RebootDeviceAsync(bool /*force*/, const CCallback& callback) {
  Call(callback, DeviceOperation([&] { return m_camera->RebootDevice(); }));
}

void CBrisqController::ResetToFactoryDefaultsAsync(const CCallback& callback) {
  Call(callback, DeviceOperation([&] { return m_camera->ResetToFactoryDefaults(); }));
}

void CBrisqController::PowerOffDeviceAsync(const CCallback& callback) {
  Call(callback, DeviceOperation([&] { return m_camera->PowerOffDevice(); }));
}

void CBrisqController::GetLogAsync(CString& /*log*/, unsigned int /*lines*/, const CCallback& callback) {
  Call(callback, DeviceOperation([&] { return m_camera->GetLog(); }));
}

void CBrisqController::SetRelayOutputPulseAsync(int camera, int output, bool state, int* duration,
                                                const CCallback& callback) {
  Call(callback, DeviceOperation([&] { return m_camera->SetRelayOutputPulse(camera, output, state, duration); }));
}

bool CBrisqController::InitializeCameraCapability() { return m_camera->initialize(); }

void CBrisqController::ThreadRun() {
  m_worker.Run([this] { LogFailure("ThreadRun"); });
}

void CBrisqController::LogFailure(const char* operation) {
  try {
    throw;
  } catch (const std::exception& error) {
    m_context->log(kLogWarning, "%s: standard exception (%s)", operation, error.what());
  } catch (...) {
    m_context->log(kLogWarning, "%s: Unknown exception", operation);
  }
}

CError CBrisqController::DeviceOperation(const Operation& operation, SCallSite site) {
  if (InitializeCameraCapability()) return operation();
  m_context->log(kLogDebug, kUnreachableFormat, site.operation);
  return {kAccessFailure, kFromHandler, "unable to communicate with camera"};
}

CError CBrisqController::IfInitialized(const Operation& operation) {
  return m_camera->initialize() ? operation() : NotInitializedError();
}

CAsyncOp CBrisqController::CompleteAtOnce(const CCallback& callback, const Operation& operation, SCallSite site) {
  CError result = brisq_utility::OperationProblemError();
  try {
    result = operation();
  } catch (...) {
    LogFailure(site.operation);
  }
  Call(callback, result);
  return CAsyncOp::Noncancelable();
}

CError CBrisqController::NotInitializedError() {
  return {kAccessFailure, kFromDevice, "camera capability initialization failed"};
}

}  // namespace plenvar::brisq_controller::v1_0
