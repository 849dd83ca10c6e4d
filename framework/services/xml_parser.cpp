#include "framework/services/xml_parser.h"

#include <algorithm>
#include <memory>

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "framework/services/log.h"

namespace plenvar::xml_parser {
namespace {

using namespace device_handler;
using brisq_utility::SCallSite;

using LooseNode = std::unique_ptr<xmlNode, decltype(&xmlFreeNode)>;

constexpr char kEncoding[] = "UTF-8";

XmlDocument ReadFile(const char* path) { return ParseXmlFile(path, Malformed::Recover, kEncoding); }

XmlDocument ReadMemory(const char* buffer, int length) {
  return ParseXmlText({buffer, static_cast<std::size_t>(std::max(length, 0))}, Malformed::Recover, kEncoding);
}

// Reading a node never throws: a text that there is no memory for reads as empty.
std::string TakeOrEmpty(xmlChar* text, SCallSite site = {}) {
  try {
    return TakeXmlText(text);
  } catch (...) {
    brisq_utility::LogCaughtException(site);
    return {};
  }
}

}  // namespace

std::string EscapeText(std::string_view text) {
  return TakeXmlText(xmlEncodeSpecialChars(nullptr, XmlText(std::string(text))));
}

std::string Node::NodeName() const { return m_node && m_node->name ? reinterpret_cast<const char*>(m_node->name) : ""; }

std::string Node::GetContent() const { return m_node ? TakeOrEmpty(xmlNodeGetContent(m_node)) : ""; }

std::string Node::GetProp(const std::string& name) const {
  return m_node ? TakeOrEmpty(xmlGetProp(m_node, XmlText(name))) : "";
}

std::vector<Node> Node::GetChildren(const std::string& name) const {
  std::vector<Node> children;
  for (xmlNode* child = xmlFirstElementChild(m_node); child; child = xmlNextElementSibling(child)) {
    if (name.empty() || IsElement(child, name)) children.emplace_back(child);
  }
  return children;
}

Node Node::GetFirstChild(const std::string& name) const {
  const std::vector<Node> children = GetChildren(name);
  return children.empty() ? Node() : children.front();
}

std::vector<Node> Node::Find(const std::string& xpath) const {
  if (!m_node) return {};

  const std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(m_node->doc),
                                                                                 xmlXPathFreeContext);
  if (!context) throw parser_error("context is NULL: " + xpath);
  if (xmlXPathRegisterNs(context.get(), XmlText("h"), XmlText(kDeviceNamespace)) != 0) {
    throw parser_error("xmlXPathRegisterNs error: " + xpath);
  }
  context->node = m_node;
  context->error = [](void* /*data*/, auto /*error*/) {};  // the exception says it; keep it off the host's terminal

  const std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
      xmlXPathEval(XmlText(xpath), context.get()), xmlXPathFreeObject);
  if (!result) throw application_error("Invalid XPath: " + xpath);

  std::vector<Node> matches;
  const xmlNodeSet* nodes = result->type == XPATH_NODESET ? result->nodesetval : nullptr;
  for (int i = 0; nodes && i < nodes->nodeNr; ++i) {
    // A namespace match is no node of the document: it is freed with the result.
    if (nodes->nodeTab[i]->type != XML_NAMESPACE_DECL) matches.emplace_back(nodes->nodeTab[i]);
  }
  return matches;
}

Node Node::NewChild(const std::string& name) {
  if (!m_node) return {};
  LooseNode child(xmlNewNode(nullptr, XmlText(name)), xmlFreeNode);
  if (!child) throw parser_error("xmlNewNode error: " + name);
  if (!xmlAddChild(m_node, child.get())) throw parser_error("xmlAddChild error: " + name);
  return Node(child.release());
}

Node Node::NewTextChild(const std::string& name, const std::string& content) {
  return Node(m_node ? xmlNewTextChild(m_node, nullptr, XmlText(name), XmlText(content)) : nullptr);
}

void Node::SetContent(const std::string& content) {
  if (m_node) xmlNodeSetContent(m_node, XmlText(content));
}

void Node::SetProp(const std::string& name, const std::string& value) {
  if (m_node) xmlSetProp(m_node, XmlText(name), XmlText(value));
}

void Node::RemoveChild(Node& child) {
  if (!child) return;
  xmlUnlinkNode(child.m_node);
  xmlFreeNode(child.m_node);
  child.clear();
}

CError MissingNodeError(const std::string& xpath) {
  return {kNotSupported, kFromDevice, "Can not find node: " + xpath};
}

CXMLParser::CXMLParser() : m_doc(xmlNewDoc(XmlText("1.0"))) {
  if (!m_doc) throw parser_error("xmlNewDoc error");
}

CXMLParser::CXMLParser(const char* path) : m_doc(ReadFile(path)) {
  if (!m_doc) throw xmlfmt_error("xmlReadFile error");
}

CXMLParser::CXMLParser(const char* buffer, int length) : m_doc(ReadMemory(buffer, length)) {
  if (!m_doc) throw xmlfmt_error("xmlReadMemory error");
}

CXMLParser::CXMLParser(const CXMLParser& other) : m_doc(xmlCopyDoc(other.m_doc.get(), /*recursive=*/1)) {
  if (!m_doc) throw parser_error("xmlCopyDoc error");
}

CXMLParser& CXMLParser::operator=(const CXMLParser& other) {
  if (this != &other) *this = CXMLParser(other);
  return *this;
}

void CXMLParser::reset(const char* path) {
  m_doc = ReadFile(path);
  if (!m_doc) throw xmlfmt_error("xml parse file error: ");
}

void CXMLParser::reset(const char* buffer, int length) {
  m_doc = ReadMemory(buffer, length);
  if (!m_doc) throw xmlfmt_error("xml parse memory error");
}

Node CXMLParser::GetRootNode() const {
  const Node root(xmlDocGetRootElement(m_doc.get()));
  if (!root) throw xmlfmt_error("m_doc does not has root node");
  return root;
}

Node CXMLParser::NewRootNode(const std::string& name) {
  if (xmlDocGetRootElement(m_doc.get())) {
    throw application_error("trying to create a new root node on a exist one" + name);
  }
  xmlNode* root = m_doc ? xmlNewNode(nullptr, XmlText(name)) : nullptr;
  if (!root) throw parser_error("xmlNewNode error" + name);
  xmlDocSetRootElement(m_doc.get(), root);
  return Node(root);
}

std::string CXMLParser::DumpString() const {
  if (!m_doc) return {};
  xmlChar* text = nullptr;
  int length = 0;
  xmlDocDumpMemory(m_doc.get(), &text, &length);
  return TakeOrEmpty(text);
}

}  // namespace plenvar::xml_parser
