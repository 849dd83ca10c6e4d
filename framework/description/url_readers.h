#pragma once

// The two forms in which data files describe a request. Each reader takes the first child of the describing element.

#include <string>

#include <libxml/tree.h>

#include "framework/services/brisq_url.h"

namespace plenvar::brisq_utility::inline v1_0 {

// The model list's form: "BaseURL", "Param" and "Search".
brisq_camera_base::SBrisqUrl getXmlCgiVector(xmlNode* first);

// A stream's form: "Protocol", "Base" and "Param", added to what `url` holds. RTSP unless it names a protocol. It has
// the signature of the other profile readers, but never fails.
bool getXmlSimpleUrl(xmlNode* first, brisq_camera_base::SBrisqUrl& url, std::string& error);

}  // namespace plenvar::brisq_utility::v1_0
