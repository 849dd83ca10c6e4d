#include "vendor/device_document.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

#include "framework/services/log.h"
#include "framework/services/text.h"
#include "vendor/guarded.h"

namespace plenvar::talvo_camera {
namespace {

constexpr std::string_view kDeclaration = "xmlns";
constexpr std::string_view kPlainAttribute = "lns";
constexpr std::string_view kWhiteSpace = " \t\r\n";

// Markup that starts like a tag, and holds no attributes.
constexpr std::pair<std::string_view, std::string_view> kVerbatimSections[] = {
    {"<!--", "-->"},
    {"<![CDATA[", "]]>"},
    {"<?", "?>"},
};

// Moves the next `opening` characters, and all up to and including `end`, from `rest` to `output`.
void CopyThrough(std::size_t opening, std::string_view end, std::string_view& rest, std::string& output) {
  const std::size_t found = rest.find(end, opening);
  const std::size_t length = found == std::string_view::npos ? rest.size() : found + end.size();
  output += rest.substr(0, length);
  rest.remove_prefix(length);
}

// Takes one tag or section off `rest`, which starts with its "<".
void CopyMarkup(std::string_view& rest, std::string& output) {
  for (const auto& [opening, closing] : kVerbatimSections) {
    if (rest.starts_with(opening)) return CopyThrough(opening.size(), closing, rest, output);
  }
  while (!rest.empty() && rest.front() != '>') {
    if (rest.front() == '"' || rest.front() == '\'') {
      CopyThrough(1, rest.substr(0, 1), rest, output);
    } else if (rest.starts_with(kDeclaration) && kWhiteSpace.find(output.back()) != std::string_view::npos) {
      output += kPlainAttribute;
      rest.remove_prefix(kDeclaration.size());
    } else {
      output += rest.front();
      rest.remove_prefix(1);
    }
  }
}

}  // namespace

void EraseXmlns(std::string& text) {
  std::string output;
  output.reserve(text.size());
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::string_view content = rest.substr(0, rest.find('<'));
    output += content;
    rest.remove_prefix(content.size());
    CopyMarkup(rest, output);
  }
  text = std::move(output);
}

CDeviceDocument::CDeviceDocument(const std::string& text)
    : CXMLParser(text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX))) {}

Node CDeviceDocument::Optional(const std::string& xpath) const {
  const std::vector<Node> matches = GetRootNode().Find(xpath);
  return matches.empty() ? Node() : matches.front();
}

Node CDeviceDocument::Required(const std::string& xpath) const {
  if (const Node node = Optional(xpath)) return node;
  brisq_utility::LogDebug("Can not find node: %s", xpath.c_str());
  throw CEarlyResult(xml_parser::MissingNodeError(xpath));
}

std::string CDeviceDocument::Text(const std::string& xpath) const { return Required(xpath).GetContent(); }

void CDeviceDocument::SetText(const std::string& xpath, const std::string& text) {
  Required(xpath).SetContent(xml_parser::EscapeText(text));
}

int ToNumber(const std::string& text) { return ConvertPropValue<int>(text); }

std::vector<std::string> OptionsOf(const Node& element) { return brisq_utility::Split(element.GetProp("opt"), ','); }

std::string BuildDocument(const std::string& root, const std::vector<SChildElement>& children) {
  xml_parser::CXMLParser document;
  Node parent = document.NewRootNode(root);
  for (const SChildElement& child : children) {
    parent.NewTextChild(child.name, child.text);
  }
  return document.DumpString();
}

}  // namespace plenvar::talvo_camera
