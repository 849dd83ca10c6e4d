#pragma once

// XML documents: capability profiles, and what is sent to and received from devices. One thread at a time may change a
// document; any number may read one that nobody changes.

#include <string>
#include <string_view>
#include <vector>

#include "framework/services/libxml.h"
#include "framework/services/xml_errors.h"
#include "platform/handlerapi/error.h"
#include "platform/handlerapi/property.h"

namespace plenvar::xml_parser {

// The namespace that the prefix "h" stands for in every XPath.
inline constexpr char kDeviceNamespace[] = "urn:talvo:device:1.0";

// Turns plain text into what `Node::SetContent` takes.
std::string EscapeText(std::string_view text);

// A handle to a node. It owns nothing, and is valid while its document holds the node. An empty handle reads as empty
// and ignores changes.
class Node {
 public:
  Node() = default;
  explicit Node(xmlNode* node) : m_node(node) {}

  explicit operator bool() const { return m_node != nullptr; }
  void clear() { m_node = nullptr; }
  xmlNode* cobj() const { return m_node; }

  std::string NodeName() const;
  std::string GetContent() const;
  std::string GetProp(const std::string& name) const;
  // The child elements of that name; all of them for an empty name.
  std::vector<Node> GetChildren(const std::string& name) const;
  // The first of those, or an empty handle.
  Node GetFirstChild(const std::string& name) const;
  std::vector<Node> Find(const std::string& xpath) const;

  Node NewChild(const std::string& name);
  // Takes plain text.
  Node NewTextChild(const std::string& name, const std::string& content);
  // Takes text that is already escaped: pass plain text through `EscapeText`.
  void SetContent(const std::string& content);
  void SetProp(const std::string& name, const std::string& value);
  // Frees the child with all that is below it, and clears its handle.
  void RemoveChild(Node& child);

 private:
  xmlNode* m_node = nullptr;
};

// The error for an element that a device's document should have had.
device_handler::CError MissingNodeError(const std::string& xpath);

// Owns one document; a copy owns a copy of it. Input is read as UTF-8, and malformed input as far as it goes.
class CXMLParser {
 public:
  CXMLParser();
  explicit CXMLParser(const char* path);
  CXMLParser(const char* buffer, int length);
  CXMLParser(const CXMLParser& other);
  CXMLParser& operator=(const CXMLParser& other);
  CXMLParser(CXMLParser&&) = default;
  CXMLParser& operator=(CXMLParser&&) = default;
  virtual ~CXMLParser() = default;

  // A failure leaves no document.
  void reset(const char* path);
  void reset(const char* buffer, int length);

  Node GetRootNode() const;
  Node NewRootNode(const std::string& name);
  std::string DumpString() const;

  // The content of the match at `position`. Throws MissingNodeError without a match, std::out_of_range with too few.
  template <typename T = std::string>
  T xpathGetContent(const std::string& xpath, int position = 0) const {
    const std::vector<Node> matches = GetRootNode().Find(xpath);
    if (matches.empty()) throw MissingNodeError(xpath);
    return device_handler::ConvertPropValue<T>(matches.at(position).GetContent());
  }

 private:
  XmlDocument m_doc;
};

}  // namespace plenvar::xml_parser
