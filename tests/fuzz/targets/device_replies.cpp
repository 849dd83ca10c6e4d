// The input is a device's reply to every request: its identity, its lists, its settings and their limits, and the
// status of a write.

#include <vector>

#include "framework/services/cgi_lib.h"
#include "tests/fuzz/fuzzing.h"

namespace plenvar::fuzz {
namespace {

using namespace talvo_camera;

class CForgetfulCamera : public CTalvoCamera {
 public:
  using CTalvoCamera::CTalvoCamera;

  void ForgetReplies() { m_resourceCache.EraseAll(); }
};

void EraseNamespaces(const std::string& reply) {
  std::string once = reply;
  EraseXmlns(once);
  std::string twice = once;
  EraseXmlns(twice);
  Require(once == twice, "EraseXmlns leaves no declaration behind");
}

void SearchAnswer(const std::string& answer, const char* contentType, const char* key) {
  SBrisqUrl request;
  request.responseKeys = {key};
  std::vector<std::string> values;
  const CError error = CBrisqCgiLib::brisqParseContent(answer, request, contentType, "\r\n", values);
  Require(values.size() == (error ? 0 : 1), "a key gives a value or an error");
}

}  // namespace

void Fuzz(const std::string& input) {
  EraseNamespaces(input);
  SearchAnswer(input, "text/plain", "model=");
  SearchAnswer(input, "text/xml", "R=DeviceInfo,T=model");
  SearchAnswer(input, "text/xml", "R=DeviceInfo,T=Video,T=maxFrameRate,A=opt");

  // Most inputs bring no camera up. Those go to one that came up while its device was still healthy.
  static const auto healthy = HealthyCamera<CForgetfulCamera>();
  healthy->ForgetReplies();

  AnswerAllWith(input);
  const auto camera = NewCamera();
  SDiscoveryInfo info;
  camera->GetDiscoveryInfoBrief(info);
  UseCamera(camera->initialize() ? *camera : *healthy);
}

}  // namespace plenvar::fuzz
