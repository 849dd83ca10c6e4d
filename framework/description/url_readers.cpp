#include "framework/description/url_readers.h"

#include "framework/description/xml_readers.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using brisq_camera_base::SBrisqUrl;

void ReadPathAndParams(xmlNode* first, const char* pathElement, SBrisqUrl& url) {
  for (const xmlNode* path : ElementsFrom(first, pathElement)) {
    url.base = getXmlContentString(path);
  }
  for (const xmlNode* param : ElementsFrom(first, "Param")) {
    url.params.emplace_back(getXmlPropertyString(param, "name"), getXmlContentString(param));
  }
}

}  // namespace

SBrisqUrl getXmlCgiVector(xmlNode* first) {
  SBrisqUrl url;
  ReadPathAndParams(first, "BaseURL", url);
  for (const xmlNode* search : ElementsFrom(first, "Search")) {
    url.responseKeys.push_back(getXmlContentString(search));
  }
  return url;
}

bool getXmlSimpleUrl(xmlNode* first, SBrisqUrl& url, std::string& /*error*/) {
  ReadPathAndParams(first, "Base", url);
  for (const xmlNode* protocol : ElementsFrom(first, "Protocol")) {
    url.port = getXmlPropertyString(protocol, "port");
    url.protocol = getXmlContentString(protocol);
  }
  if (url.protocol.empty()) {
    url.port = "554";
    url.protocol = "rtsp";
  }
  return true;
}

}  // namespace plenvar::brisq_utility::v1_0
