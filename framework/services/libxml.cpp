#include "framework/services/libxml.h"

#include <climits>
#include <fstream>
#include <sstream>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

namespace plenvar::xml_parser {
namespace {

// libxml2 must be initialised before two threads can use it at once.
[[gnu::constructor]] void InitialiseLibxml() { xmlInitParser(); }

// A document type can make a few bytes stand for gigabytes, or for hours of parsing, and libxml2's own limits don't
// prevent it. This ends the parse at the first declaration that could.
class CDeclarationGuard {
 public:
  CDeclarationGuard(xmlParserCtxt& context, std::size_t documentSize) : m_documentSize(documentSize) {
    context._private = this;
    context.sax->entityDecl = &OnEntity;
    context.sax->attributeDecl = &OnAttribute;
  }

  bool HasRefused() const { return m_refused; }

 private:
  static constexpr std::size_t kLargestExpansion = std::size_t{4} * 1024 * 1024;
  static constexpr std::size_t kShortestReference = std::string_view("&e;").size();

  static CDeclarationGuard& Of(void* context) {
    return *static_cast<CDeclarationGuard*>(static_cast<xmlParserCtxt*>(context)->_private);
  }

  static void Refuse(void* context) {
    Of(context).m_refused = true;
    xmlStopParser(static_cast<xmlParserCtxt*>(context));
  }

  // An entity must refer to no other, and be harmless even if the whole document were references to it.
  static void OnEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                       xmlChar* content) {
    const std::string_view text = content ? reinterpret_cast<const char*>(content) : "";
    const std::size_t mostReferences = Of(context).m_documentSize / kShortestReference;
    if (text.find_first_of("&%") != std::string_view::npos || text.size() * mostReferences > kLargestExpansion) {
      return Refuse(context);
    }
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
  }

  // Default values are repeated for every element.
  static void OnAttribute(void* context, const xmlChar* element, const xmlChar* name, int type, int presence,
                          const xmlChar* defaultValue, xmlEnumeration* choices) {
    xmlSAX2AttributeDecl(context, element, name, type, presence, defaultValue, choices);  // takes over `choices`
    if (defaultValue) Refuse(context);
  }

  const std::size_t m_documentSize;
  bool m_refused = false;
};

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

  CDeclarationGuard guard(*context, text.size());
  XmlDocument document(
      xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, encoding, options));
  return guard.HasRefused() ? nullptr : std::move(document);
}

std::string TakeXmlText(xmlChar* text) {
  const std::unique_ptr<xmlChar, xmlFreeFunc> owner(text, xmlFree);
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool IsElement(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
}

}  // namespace plenvar::xml_parser
