// Alarms, which a device reports on its alert stream, and the settings of its dry contacts.

#include "framework/camera/camera_errors.h"
#include "framework/services/events/event_factory.h"
#include "framework/services/events/state_handlers.h"
#include "framework/services/url_text.h"
#include "vendor/credentials.h"
#include "vendor/talvo_camera.h"
#include "vendor/talvo_event_connection.h"

namespace plenvar::talvo_camera {
namespace {

constexpr char kAlertStreamPath[] = "/Event/notification/alertStream";
constexpr int kPingIntervalMs = 500;

// Where the alerts of one kind name their source.
struct SAlertKind {
  const char* eventType;
  const char* idXpath;
  const char* positionLabel;  // for the log
};

constexpr SAlertKind kIoAlert{"IO", "/EventNotificationAlert/inputIOPortID", "index"};
constexpr SAlertKind kMotionAlert{"VMD", "/EventNotificationAlert/channelID", "camera"};

// Whether the first alert in `text` for the source at `position` says that it is active. Empty when there is none, or
// it names an unknown state.
boost::optional<bool> FindAlert(const std::string& text, const SAlertKind& kind, const CChannelIds& ids, int position,
                                SCallSite site = {}) {
  for (std::string& alert : ExtractValidXmlFromAlertStream(text)) {
    try {
      EraseXmlns(alert);
      const CDeviceDocument document(alert);
      if (document.xpathGetContent("/EventNotificationAlert/eventType") != kind.eventType) continue;
      if (ids.At(position) != ToNumber(document.xpathGetContent(kind.idXpath))) continue;

      const std::string state = document.xpathGetContent("/EventNotificationAlert/eventState");
      return boost::make_optional(state == "active" || state == "inactive", state == "active");
    } catch (const std::exception& error) {
      LogDebug("%s, exception{%s}", site.operation, error.what());
    } catch (...) {
      LogDebug("%s, Unknown exception", site.operation);
    }
    LogDebug("response{%s}, %s{%d}", alert.c_str(), kind.positionLabel, position);
  }
  return boost::none;
}

}  // namespace

// The channel

void CTalvoCamera::InstallEventConnection() const {
  if (m_deviceContext->getFamilyId().str() != "TalEncoder") {
    CBrisqEventObjFactory::createC = &CTalvoEventConnection::Create;
  }
}

CError CTalvoCamera::GetEventStreamUrl(int /*input*/, std::string& url) {
  const CAuthentication credentials = m_deviceContext->getAuthentication();
  if (!credentials.isSet()) return NoCredentialsError();

  std::string scheme;
  std::string method;
  std::string port;
  ConvertAuthentication(credentials, scheme, method, port);
  url = UrlWithCredentials(scheme, credentials, m_address + (port.empty() ? "" : ':' + port) + kAlertStreamPath);
  LogDebug("%s, streamUrl{%s}", __func__, HideCredentials(url).c_str());
  return CError::Success();
}

CError CTalvoCamera::GetEventConnectionOptions(int input, BrisqEventType type, SBrisqEventConnectionOption& option) {
  if (CError error = CBrisqCamera::GetEventConnectionOptions(input, type, option)) return error;
  if (CError error = GetEventStreamUrl(input, option.url)) return error;
  option.TimeoutHeartbeat = 0;
  option.XferType = XferType_Stream;
  option.PingInterval = kPingIntervalMs;
  option.SecureInUrl = true;
  return CError::Success();
}

// Streams

CError CTalvoCamera::GetEventStreamProperties(int /*input*/, SBrisqEventDcProperties& properties) {
  properties = {DCState_Unknown, DCState_Any};
  return CError::Success();
}

CError CTalvoCamera::CreateEventStream(IStreamController*& controller, int input) {
  if (m_deviceContext) m_deviceContext->log(kLogDebug, "createEventStream( %d )", input);
  return CBrisqCamera::CreateEventStream(controller, input);
}

CError CTalvoCamera::GetVideoEventTypes(int camera, CVector<CString>& values) {
  return camera == 0 ? CBrisqCamera::GetVideoEventTypes(camera, values) : UnsupportedFeatureError();
}

CError CTalvoCamera::GetVideoEventProperties(int camera, CVector<CString>& values) {
  return camera == 0 ? CBrisqCamera::GetVideoEventProperties(camera, values) : UnsupportedFeatureError();
}

bool CTalvoCamera::ParseEventDc(CBrisqEventHandlerDc* handler, const std::string& document, DCState& state) {
  const boost::optional<bool> active = FindAlert(document, kIoAlert, m_ioInputIds, handler->GetId().index);
  if (!active.has_value()) return false;
  state = *active ? DCState_High : DCState_Low;
  return true;
}

bool CTalvoCamera::ParseEventMotion(CBrisqEventHandlerMotion* handler, const std::string& document,
                                    MotionDetectState& state, boost::optional<Box>& region) {
  const boost::optional<bool> active = FindAlert(document, kMotionAlert, m_videoInputIds, handler->GetId().camera);
  if (!active.has_value()) return false;
  state = *active ? MotionDetectState_High : MotionDetectState_Low;
  region = kWholePicture;
  return true;
}

// Dry contacts

CError CTalvoCamera::GetDryContactInputCount(CString& value) {
  value = MakePropValue(m_ioInputIds.Count());
  return CError::Success();
}

CError CTalvoCamera::GetDryContactInputState(int input, CString& value) {
  return Guarded([&, operation = __func__] {
    const bool active = ReadUncached(kIoInputs.Path(m_ioInputIds.At(input), "/status")).Text("//ioState") == "active";
    value = MakePropValue(active);
    LogDebug("%s, value{%d}", operation, active);
  });
}

CError CTalvoCamera::GetDryContactInputActiveState(int input, CString& value, CRanged& range) {
  return Guarded([&, operation = __func__] {
    const std::string level = ReadUncached(kIoInputs.Path(m_ioInputIds.At(input))).Text("//triggering");
    value = ValueMapOf(DryContactInputActiveState).GetNvrValue(level);
    LogDebug("%s, input{%d}, value{%s}", operation, input, value.str().c_str());
    return GetRangeFromCapability(DryContactInputActiveState, range, "");
  });
}

CError CTalvoCamera::SetDryContactInputActiveState(int input, const CString& value) {
  return Guarded([&, operation = __func__] {
    const int port = m_ioInputIds.At(input);
    const std::string level = ValueMapOf(DryContactInputActiveState).GetCameraValue(value.str());
    CError result = talPutResource(kIoInputs.Path(port),
                                   BuildDocument("IOInputPort", {{"id", std::to_string(port)}, {"triggering", level}}));
    LogDebug("%s, input{%d}, value{%s}, err{%s}", operation, input, value.str().c_str(), result.what());
    return result;
  });
}

}  // namespace plenvar::talvo_camera
