#include "framework/services/libxml.h"

#include <climits>
#include <fstream>
#include <sstream>

#include <libxml/parser.h>

namespace plenvar::xml_parser {
namespace {

// libxml2 must be initialised before two threads can use it at once.
[[gnu::constructor]] void InitialiseLibxml() { xmlInitParser(); }

}  // namespace

XmlDocument ParseXmlFile(const std::string& path, Malformed malformed, const char* encoding) {
  // Read here, because libxml2 would take the path for a URL.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return ParseXmlText(content.view(), malformed, encoding);
}

XmlDocument ParseXmlText(std::string_view text, Malformed malformed, const char* encoding) {
  const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!context || text.empty() || text.size() > INT_MAX) return nullptr;

  // A new context inherits process-wide defaults, which may ask for entities and document types to be loaded.
  context->options = 0;
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (malformed == Malformed::Recover) options |= XML_PARSE_RECOVER;
  return XmlDocument(
      xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, encoding, options));
}

std::string TakeXmlText(xmlChar* text) {
  const std::unique_ptr<xmlChar, xmlFreeFunc> owner(text, xmlFree);
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool IsElement(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
}

}  // namespace plenvar::xml_parser
