// A camera's event channel, as its capability profile describes it.

#include <map>
#include <string>

#include "framework/camera/brisq_camera.h"
#include "framework/camera/events/event_pipeline.h"
#include "framework/description/capability/simple_capability.h"
#include "framework/services/text.h"
#include "framework/services/url_text.h"

namespace plenvar::brisq_camera_base::inline v1_0 {
namespace {

using brisq_capability::CStream;

// A parameter that is absent or empty changes nothing.
void ApplyParameters(std::map<std::string, std::string> parameters, SBrisqEventConnectionOption& option) {
  const auto readNumber = [&](const char* name, auto& field) {
    if (const std::string& text = parameters[name]; !text.empty()) field = LeadingInt(text);
  };
  if (parameters["XferType"] == "poll") option.XferType = XferType_Poll;
  if (parameters["SecureInUrl"] == "true") option.SecureInUrl = true;
  if (parameters["RestartAfterChange"] == "true") option.RestartAfterChange = true;
  readNumber("PingInterval", option.PingInterval);
  readNumber("PollingInterval", option.PollingInterval);
  readNumber("TimeoutData", option.TimeoutData);
  readNumber("TimeoutConnect", option.TimeoutConnect);
  readNumber("TimeoutHeartbeat", option.TimeoutHeartbeat);
}

}  // namespace

CError CBrisqCamera::GetEventConnectionOptions(int /*input*/, BrisqEventType /*type*/,
                                               SBrisqEventConnectionOption& option) {
  return Contained([&]() -> CError {
    option.auth = GetHandlerAuth();
    const brisq_capability::CSimpleCapability* const profile = GetProfile();
    const CStream stream = profile ? profile->GetStream(CStream::Event, "") : CStream(xml_parser::Node());
    if (!stream) return {kNotSupported, kFromHandler, "Could not read Event Stream Profile from xml!"};

    option.url = stream.GetStreamUrl().ToString(m_address, option.auth.getUserName(), option.auth.getPassword());
    ApplyParameters(stream.GetExtParams(), option);
    // The URL is also the channel's key, and devices behind one address may differ in nothing but their port.
    if (!option.SecureInUrl) option.url = ForcePort(option.url, option.auth.getPort());
    return CError::Success();
  });
}

}  // namespace plenvar::brisq_camera_base::v1_0
