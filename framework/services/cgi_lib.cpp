#include "framework/services/cgi_lib.h"

#include "framework/services/http_executor.h"
#include "framework/services/libxml.h"
#include "framework/services/log.h"
#include "framework/services/text.h"
#include "framework/services/url_text.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using namespace brisq_http_utility;
using namespace xml_parser;

struct SAnswer {
  std::string body;
  std::string contentType;
  long offeredAuth = 0;
};

CError Get(const SBrisqUrl& request, const std::string& host, const CHandlerAuth& auth, int timeoutSeconds, bool binary,
           SAnswer& answer, SCallSite site = {}) {
  if (request.base.empty()) return NullRequestError();
  const auto executor = CHttpExecutor::CreateHttpExecutor(auth, host, timeoutSeconds, binary);
  if (!executor) return NoExecutorError();

  const std::string url = request.ToString(host);
  if (CError error = executor->HttpGet(url, answer.body, answer.contentType)) {
    LogDebug("[%s]<URL>%s Error:%s", site.operation, HideCredentials(url).c_str(), error.what());
    return error;
  }
  LogDebug("[%s]<URL>%s<RES,CODE=200>%s", site.operation, HideCredentials(url).c_str(), answer.body.c_str());
  answer.offeredAuth = executor->getLastSecussedAuthType();
  return CError::Success();
}

bool IsXml(const std::string& contentType) {
  return contentType.find("text/xml") != std::string::npos || contentType.find("application/xml") != std::string::npos;
}

RtnCode SearchText(const std::string& key, const std::string& answer, const std::string& delimiters,
                   std::string& value) {
  const std::size_t found = answer.find(key);
  if (found == std::string::npos) return kAccessFailure;
  const std::size_t begin = found + key.size();
  value = answer.substr(begin, answer.find_first_of(delimiters, begin) - begin);
  return kSuccess;
}

// What follows a step's first "=".
std::string NameOf(const std::string& step) {
  const std::size_t equals = step.find('=');
  return equals == std::string::npos ? "" : step.substr(equals + 1);
}

xmlNode* FindAmongSiblings(xmlNode* node, const std::string& name) {
  while (node && !IsElement(node, name)) {
    node = node->next;
  }
  return node;
}

}  // namespace

CError CBrisqCgiLib::brisqCgiGetRawResponse(const SBrisqUrl& request, const std::string& host, CHandlerAuth& auth,
                                            std::string& reply, int timeoutSeconds, bool binary) {
  SAnswer answer;
  answer.body = std::move(reply);  // a request that gets no answer leaves it as it was
  CError result = Get(request, host, auth, timeoutSeconds, binary, answer);
  reply = std::move(answer.body);
  if (!result) auth.setAuthType(answer.offeredAuth);
  return result;
}

CError CBrisqCgiLib::brisqCgiGetQueryResult(const SBrisqUrl& request, const std::string& host, CHandlerAuth& auth,
                                            std::vector<std::string>& values, int timeoutSeconds) {
  SAnswer answer;
  if (CError error = Get(request, host, auth, timeoutSeconds, /*binary=*/false, answer)) return error;
  if (auth.getAuthType() == kAuthAny) auth.setAuthType(answer.offeredAuth);
  return brisqParseContent(answer.body, request, answer.contentType, auth.getDelimiters(), values);
}

CError CBrisqCgiLib::brisqParseContent(const std::string& answer, const SBrisqUrl& request,
                                       const std::string& contentType, const std::string& delimiters,
                                       std::vector<std::string>& values) {
  for (const std::string& key : request.responseKeys) {
    std::string value;
    const RtnCode code = IsXml(contentType) ? static_cast<RtnCode>(searchResultFromXmlContent(key, answer, value))
                                            : SearchText(key, answer, delimiters, value);
    if (code != kSuccess) return {code, kFromDevice, "Unable to get " + key + "; Invalid response from the camera."};
    values.push_back(std::move(value));
  }
  return CError::Success();
}

int searchResultFromXmlContent(const std::string& path, const std::string& xml, std::string& value) {
  const XmlDocument document = ParseXmlText(xml, Malformed::Recover);
  if (!document) return kGeneralFailure;
  xmlNode* node = xmlDocGetRootElement(document.get());
  if (!node) return kSuccess;

  const std::vector<std::string> steps = Split(path, ',');
  for (auto step = steps.begin(); step != steps.end(); ++step) {
    const std::string name = NameOf(*step);
    if (name.empty()) return kBadArgument;

    if (step->front() == 'R') {
      if (!node || !IsElement(node, name)) return kSuccess;
      node = node->children;
      continue;
    }

    if (step->front() != 'T') return kBadArgument;
    node = FindAmongSiblings(node, name);
    if (!node) return kBadArgument;

    const auto next = std::next(step);
    if (next == steps.end()) {
      value = TakeXmlText(xmlNodeGetContent(node));
    } else if (next->starts_with('A')) {
      if (xmlChar* attribute = xmlGetProp(node, XmlText(NameOf(*next)))) value = TakeXmlText(attribute);
      break;
    } else {
      node = node->children;
      if (!node) return kBadArgument;
    }
  }
  return kSuccess;
}

}  // namespace plenvar::brisq_utility::v1_0
