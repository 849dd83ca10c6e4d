/*
 * Converts XML to and from SElement trees with the help of libxml2. ParseXml and LoadXml let the
 * library build its own tree, which Convert copies node by node before the library's document is
 * freed, so an SElement holds no pointer into it. ToXml goes the other way and lets Append write
 * the text recursively. Reading keeps local names only, and writing puts one fixed namespace on
 * the root.
 */
#include "tools/camsim/element.h"

#include <algorithm>
#include <memory>

#include <libxml/parser.h>
#include <libxml/xinclude.h>

namespace plenvar::camsim {
namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

using DocumentPtr = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// libxml2 must be initialised before a second thread uses it.
[[maybe_unused]] const bool kParserReady = (xmlInitParser(), true);

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// The library allocates this text, and the temporary pointer frees it after Text has made its
// copy. A null node gives an empty string, as with an attribute whose value is empty and which
// therefore has no child node.
std::string Content(const xmlNode* node) {
  return Text(std::unique_ptr<xmlChar, xmlFreeFunc>(xmlNodeGetContent(node), xmlFree).get());
}

SElement Convert(xmlNode* node) {
  SElement element{Text(node->name)};
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    element.attributes[Text(attribute->name)] = Content(attribute->children);
  }
  for (xmlNode* child = xmlFirstElementChild(node); child; child = xmlNextElementSibling(child)) {
    element.children.push_back(Convert(child));
  }
  // Only a leaf gets text. For a parent, the library would return the joined text of all its
  // descendants, with the white space between them.
  if (element.children.empty()) element.text = Content(node);
  return element;
}

// A bare carriage return would come back from a parser as a line feed, so it is written as a
// character reference.
std::string Escaped(const std::string& text) {
  static const std::map<char, std::string> kEntities = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\r', "&#13;"}};
  std::string escaped;
  for (const char character : text) {
    const auto entity = kEntities.find(character);
    escaped += entity == kEntities.end() ? std::string(1, character) : entity->second;
  }
  return escaped;
}

// An empty indent marks the root, which alone gets the namespace. Each level below adds two
// spaces.
void Append(std::string& xml, const SElement& element, const std::string& indent) {
  xml += indent + "<" + element.name;
  if (indent.empty()) xml += R"( xmlns="urn:talvo:device:1.0")";
  for (const auto& [name, value] : element.attributes)
    xml += " " + name + "=\"" + Escaped(value) + "\"";
  // A leaf is closed on the same line, because a line break here would become part of its value.
  xml += ">" + Escaped(element.text);
  if (!element.children.empty()) {
    xml += "\n";
    for (const SElement& child : element.children)
      Append(xml, child, indent + "  ");
    xml += indent;
  }
  xml += "</" + element.name + ">\n";
}

}  // namespace

const SElement* SElement::Child(const std::string& childName) const {
  const auto child = std::find_if(children.begin(), children.end(),
                                  [&](const SElement& candidate) { return candidate.name == childName; });
  // The pointer leads into this element's own children, so it holds only until that vector changes
  // or goes away.
  return child == children.end() ? nullptr : &*child;
}

boost::optional<SElement> ParseXml(const std::string& text) {
  const DocumentPtr document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions),
                             xmlFreeDoc);
  if (!document) return boost::none;
  return Convert(xmlDocGetRootElement(document.get()));
}

SElement LoadXml(const std::filesystem::path& file) {
  const DocumentPtr document(xmlReadFile(file.c_str(), nullptr, kParseOptions), xmlFreeDoc);
  // Zero means that there was nothing to include; only a negative result is a failure. Without the
  // extra flag, included elements could gain a base attribute, which Convert would copy.
  if (!document || xmlXIncludeProcessFlags(document.get(), kParseOptions | XML_PARSE_NOBASEFIX) < 0) {
    throw std::runtime_error("cannot read " + file.string());
  }
  return Convert(xmlDocGetRootElement(document.get()));
}

std::string ToXml(const SElement& root) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Append(xml, root, "");
  return xml;
}

}  // namespace plenvar::camsim
