#pragma once

// What the vendor's handler and cameras read from the model list themselves, beyond what CBrisqModelList keeps.

#include <string>

#include "framework/services/xml_parser.h"

namespace plenvar::talvo_camera {

// Throws an xmlfmt_error that names the file when it is missing or isn't XML.
xml_parser::CXMLParser ParseModelList(const std::string& dataDirectory);

// Where a device's identity document holds its model name. Throws when the list doesn't say.
std::string ModelNameXpath(const xml_parser::CXMLParser& modelList);

}  // namespace plenvar::talvo_camera
