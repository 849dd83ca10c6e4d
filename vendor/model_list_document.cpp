#include "vendor/model_list_document.h"

#include "framework/description/model_list.h"

namespace plenvar::talvo_camera {

using xml_parser::CXMLParser;
using xml_parser::xmlfmt_error;

CXMLParser ParseModelList(const std::string& dataDirectory) {
  const std::string path = brisq_utility::getBrisqModelListFileName(dataDirectory);
  CXMLParser document;
  try {
    document.reset(path.c_str());
    document.GetRootNode();  // the parser recovers what it can, which may be a document with nothing in it
  } catch (const xmlfmt_error&) {
    throw xmlfmt_error("xml parse file error: " + path);
  }
  return document;
}

std::string ModelNameXpath(const CXMLParser& modelList) { return modelList.xpathGetContent("//QueryFamily/Xpath"); }

}  // namespace plenvar::talvo_camera
