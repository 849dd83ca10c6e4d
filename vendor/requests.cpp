// Every request has an executor of its own, so that a slow read never holds up a PTZ command.

#include "framework/camera/camera_errors.h"
#include "framework/description/model_list.h"
#include "framework/services/url_text.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {
namespace {

using namespace brisq_http_utility;
using namespace brisq_utility;

constexpr int kReadTimeoutSeconds = 5;
constexpr int kWriteTimeoutSeconds = 12;

// The codes of the status reply that answers a PUT or a DELETE.
enum DeviceStatus : int {
  kStatusOk = 1,
  kStatusBusy = 2,
  kStatusNotAllowed = 4,
  kStatusMalformed = 5,
  kStatusBadContent = 6,
  kStatusRebootRequired = 7,
};

CError StatusResult(int status, const std::string& text) {
  switch (status) {
    case kStatusOk:
    case kStatusRebootRequired:
      return CError::Success();
    case kStatusBusy:
      return {kDeviceStatus, kFromDevice, text};
    case kStatusNotAllowed:
      return {kInvalidRequest, kFromHandler, text};
    case kStatusMalformed:
    case kStatusBadContent:
      return {kBadArgument, kFromHandler, text};
    default:
      return {kFailed, kFromDevice, text};
  }
}

// The executor adds the port and the credentials, and changes to HTTPS where they ask for it.
std::string ResourceUrl(const std::string& host, const std::string& path) {
  return "http://" + host + (path.at(0) == '/' ? "" : "/") + path;
}

boost::shared_ptr<CHttpExecutor> NewExecutor(const CHandlerAuth& auth, const std::string& host, int timeoutSeconds) {
  auto executor = CHttpExecutor::CreateHttpExecutor(auth, host, timeoutSeconds, /*binary=*/false);
  if (!executor) throw CEarlyResult(NoExecutorError());
  return executor;
}

void LogFailedRequest(const char* operation, const std::string& url, const CError& error) {
  LogDebug("%s, url{%s}, err{%s}", operation, HideCredentials(url).c_str(), error.what());
}

}  // namespace

CError CTalvoCamera::talGetResource(const std::string& path, std::string& reply, const CAuthentication& credentials,
                                    const SBrisqAuthProfile& profile, const std::string& host) {
  return Guarded([&] {
    const std::string url = ResourceUrl(host, path);
    CError result = NewExecutor({credentials, profile}, host, kReadTimeoutSeconds)->HttpGet(url, reply);
    if (result) {
      LogFailedRequest("talGetResource", url, result);
      LogDebug("rsp:%s", reply.c_str());
    } else {
      EraseXmlns(reply);
    }
    return result;
  });
}

CError CTalvoCamera::talGetResource(const std::string& path, std::string& reply) {
  return talGetResource(path, reply, m_deviceContext->getAuthentication(),
                        m_modelList->getDefaultAuthentication().defaultProfile, m_address);
}

std::string CTalvoCamera::talGetResourceCallback(const std::string& path) {
  std::string reply;
  if (const CError error = talGetResource(path, reply)) throw CError(error);
  return reply;
}

CError CTalvoCamera::talPutResource(const std::string& path, const std::string& body, bool rebootIfRequired) {
  return SendChange(Change::Put, path, body, rebootIfRequired);
}

CError CTalvoCamera::talDeleteResource(const std::string& path, const std::string& body, bool rebootIfRequired) {
  return SendChange(Change::Delete, path, body, rebootIfRequired);
}

CError CTalvoCamera::SendChange(Change change, const std::string& path, const std::string& body, bool rebootIfRequired,
                                SCallSite site) {
  const auto send = [&] {
    RequiredCredentials();
    const std::string url = ResourceUrl(m_address, path);
    const auto executor = NewExecutor(GetHandlerAuth(), m_address, kWriteTimeoutSeconds);
    if (change == Change::Put) executor->SetHttpOptFunc(m_putOptFunc);

    std::string reply;
    if (CError error =
            change == Change::Put ? executor->HttpPut(url, body, reply) : executor->HttpDelete(url, body, reply)) {
      LogFailedRequest(site.operation, url, error);
      LogDebug("req:%s", body.c_str());
      LogDebug("rsp:%s", reply.c_str());
      return error;
    }

    EraseXmlns(reply);
    const CDeviceDocument document(reply);
    const int status = ToNumber(document.Text("//statusCode"));
    if (status == kStatusRebootRequired && rebootIfRequired) return RebootDevice();
    return StatusResult(status, document.Optional("//statusString").GetContent());
  };
  return Guarded(send, site);
}

// The empty Expect header keeps libcurl from waiting for a "100 Continue" before it sends the body.
CURLcode CTalvoCamera::PutCallBack(void* handle, CHttpExecutor::HTTP_METHOD method) {
  if (method == CHttpExecutor::HTTP_PUT || method == CHttpExecutor::HTTP_POST) {
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_putHeaders.get());
  }
  return CURLE_OK;
}

template <typename T>
std::vector<T> CTalvoCamera::NodeSetGetContent(const std::string& path, const std::string& xpath, CError* readResult) {
  std::string reply;
  const CError error = m_resourceCache.GetValue(path, reply);
  if (readResult) *readResult = error;
  if (error) return {};

  std::vector<T> values;
  try {
    const CDeviceDocument document(reply);
    for (const Node& match : document.GetRootNode().Find(xpath)) {
      values.push_back(ConvertPropValue<T>(match.GetContent()));
    }
    LogDebug("%s, base{%s}, idXpath{%s}, size{%lu}", __func__, path.c_str(), xpath.c_str(),
             static_cast<unsigned long>(values.size()));
  } catch (...) {
    // The channels before the unreadable one keep their positions, and so stay usable.
  }
  return values;
}

template std::vector<int> CTalvoCamera::NodeSetGetContent<int>(const std::string&, const std::string&, CError*);

CDeviceDocument CTalvoCamera::ReadCached(const std::string& path) {
  std::string reply;
  EndOnFailure(m_resourceCache.GetValue(path, reply));
  try {
    CDeviceDocument document(reply);
    document.GetRootNode();  // the parser is lenient, and makes an empty document of most garbage
    return document;
  } catch (...) {
    m_resourceCache.Erase(path);  // or one garbled reply would fail every use of the resource until it expires
    throw;
  }
}

CDeviceDocument CTalvoCamera::ReadUncached(const std::string& path) {
  std::string reply;
  EndOnFailure(talGetResource(path, reply));
  return CDeviceDocument(reply);
}

CAuthentication CTalvoCamera::RequiredCredentials() const {
  CAuthentication credentials = m_deviceContext->getAuthentication();
  if (!credentials.isSet()) throw CEarlyResult(NoCredentialsError());
  return credentials;
}

brisq_capability::CValueMap CTalvoCamera::ValueMapOf(EP_PROPERTY_ID property) const {
  return FindCapability(property).GetValueMap("");
}

CError CTalvoCamera::WriteAndDrop(const std::string& path, const std::string& body, CacheGroup group) {
  CError result = talPutResource(path, body);
  m_resourceCache.EraseGroup(group);
  return result;
}

}  // namespace plenvar::talvo_camera
