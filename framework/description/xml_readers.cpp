#include "framework/description/xml_readers.h"

#include <cstdio>

#include <boost/optional.hpp>

#include "framework/services/libxml.h"
#include "framework/services/text.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using namespace xml_parser;

boost::optional<std::string> FindAttribute(const xmlNode* element, const std::string& attribute) {
  xmlChar* text = xmlGetProp(element, XmlText(attribute));
  if (!text) return boost::none;
  return TakeXmlText(text);
}

template <typename Read>
bool ReadDefaultValue(xmlNode* first, std::string& error, Read read) {
  const std::vector<xmlNode*> defaults = ElementsFrom(first, "DefaultValue");
  if (defaults.empty()) return true;

  const std::string text = getXmlContentString(defaults.front());
  if (text.empty()) {
    error = "DefaultValue is empty";
    return false;
  }
  read(defaults.front(), LeadingInt(text));
  return true;
}

}  // namespace

bool ReadDataFile(const std::string& path, const char* rootName, const boost::function<void(xmlNode* root)>& read) {
  const XmlDocument document = ParseXmlFile(path, Malformed::Refuse);
  if (!document) {
    std::fputs("Document not parsed successfully. \n", stderr);
    return false;
  }
  xmlNode* root = xmlDocGetRootElement(document.get());
  if (!root) {
    std::fputs("empty document\n", stderr);
    return false;
  }
  if (!IsElement(root, rootName)) {
    std::fprintf(stderr, "document of the wrong type, root node != %s", rootName);
    return false;
  }
  read(root);
  return true;
}

std::vector<xmlNode*> ElementsFrom(xmlNode* first, std::string_view name) {
  std::vector<xmlNode*> elements;
  for (xmlNode* node = first; node; node = node->next) {
    if (name.empty() ? node->type == XML_ELEMENT_NODE : IsElement(node, name)) elements.push_back(node);
  }
  return elements;
}

std::string getXmlPropertyString(const xmlNode* element, const std::string& attribute) {
  return FindAttribute(element, attribute).value_or("");
}

std::string getXmlContentString(const xmlNode* node) { return TakeXmlText(xmlNodeGetContent(node)); }

bool getXmlPropertyInt(const xmlNode* element, const std::string& attribute, int& value) {
  const auto text = FindAttribute(element, attribute);
  if (text) value = LeadingInt(*text);
  return text.has_value();
}

bool getXmlPropertyLong(const xmlNode* element, const std::string& attribute, long& value) {
  const auto text = FindAttribute(element, attribute);
  if (text) value = LeadingLong(*text);
  return !text;
}

bool getXmlPropertyTrueFalse(const xmlNode* element, const std::string& attribute, bool& value) {
  const auto text = FindAttribute(element, attribute);
  if (text) value = *text != "false";
  return !text;
}

bool isFoundXmlNode(const xmlNode* element, const std::string& name, const std::string& attribute,
                    const std::string& value) {
  return element && IsElement(element, name) && FindAttribute(element, attribute) == value;
}

bool getXmlContentInt(xmlNode* first, int& value, std::string& error) {
  return ReadDefaultValue(first, error, [&](const xmlNode* /*element*/, int number) { value = number; });
}

bool getXmlContentBrisqCount(xmlNode* first, brisq_camera_base::SBrisqCount& count, std::string& error) {
  return ReadDefaultValue(first, error, [&](const xmlNode* element, int number) {
    count = {.base = LeadingInt(getXmlPropertyString(element, "base")), .value = number};
  });
}

}  // namespace plenvar::brisq_utility::v1_0
