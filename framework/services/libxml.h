#pragma once

// libxml2 for the code that uses it directly: owners for what it allocates, and the one way in which we parse.

#include <memory>
#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace plenvar::xml_parser {

struct SFreeDocument {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, SFreeDocument>;

enum class Malformed { Refuse, Recover };

// Null on failure. Parsing prints nothing, loads no external entity and stays off the network, whatever the host has
// made libxml2's defaults. Without an `encoding` the document's own declaration holds. A document type that could blow
// the document up is a failure, even with `Recover`.
XmlDocument ParseXmlFile(const std::string& path, Malformed malformed, const char* encoding = nullptr);
XmlDocument ParseXmlText(std::string_view text, Malformed malformed, const char* encoding = nullptr);

inline const xmlChar* XmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
inline const xmlChar* XmlText(const std::string& text) { return XmlText(text.c_str()); }

// Copies and frees a text that libxml2 has allocated. Null gives the empty text.
std::string TakeXmlText(xmlChar* text);

bool IsElement(const xmlNode* node, std::string_view name);

}  // namespace plenvar::xml_parser
