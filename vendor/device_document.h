#pragma once

// The XML documents of the device protocol.

#include <string>
#include <vector>

#include "framework/services/xml_parser.h"

namespace plenvar::talvo_camera {

using xml_parser::Node;

// Turns namespace declarations into plain attributes, so that an XPath needs no prefixes. Text, attribute values and
// comments stay as they are.
void EraseXmlns(std::string& text);

// A parsed reply, private to the operation that read it. Every lookup takes the XPath's first match.
class CDeviceDocument : public xml_parser::CXMLParser {
 public:
  // Takes a text that has been through EraseXmlns. Throws when it isn't XML.
  explicit CDeviceDocument(const std::string& text);

  // An empty handle when there is no such element.
  Node Optional(const std::string& xpath) const;

  // Without the element these log it, and end the operation with MissingNodeError (see guarded.h). Where a missing
  // element is to count as an exception instead, use the inherited `xpathGetContent`.
  Node Required(const std::string& xpath) const;
  std::string Text(const std::string& xpath) const;
  // Takes plain text.
  void SetText(const std::string& xpath, const std::string& text);
};

// Throws unless the whole text is a decimal integer.
int ToNumber(const std::string& text);

// The values that a setting accepts, as an element of a capabilities document lists them. Empty items count.
std::vector<std::string> OptionsOf(const Node& element);

struct SChildElement {
  std::string name;
  std::string text;  // plain
};

// The text of a new document with one level of children.
std::string BuildDocument(const std::string& root, const std::vector<SChildElement>& children);

}  // namespace plenvar::talvo_camera
