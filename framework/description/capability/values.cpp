#include "framework/description/capability/values.h"

#include <stdexcept>

#include "framework/services/text.h"

namespace plenvar::brisq_capability {

using xml_parser::Node;

CResourceCapability::operator std::string() const { return brisq_utility::ToText(GetCaps()); }

Node CProperty::GetChildNode(const std::string& name, const std::string& scope, MatchAlgorithm algorithm) const {
  return m_node ? algorithm(m_node.GetChildren(name), scope) : Node();
}

CValueMap CProperty::GetValueMap(const std::string& scope, MatchAlgorithm algorithm) const {
  return CValueMap(GetChildNode("ValueMap", scope, algorithm));
}

CResourceCapability CProperty::GetResourceCapability(const std::string& scope, MatchAlgorithm algorithm) const {
  return CResourceCapability(GetChildNode("ResourceCapability", scope, algorithm));
}

CValidValues CProperty::GetValidValues(const std::string& scope, MatchAlgorithm algorithm) const {
  return CValidValues(GetChildNode("ValidValues", scope, algorithm));
}

CDefaultValue CProperty::GetDefaultValue(const std::string& scope, MatchAlgorithm algorithm) const {
  return CDefaultValue(GetChildNode("DefaultValue", scope, algorithm));
}

std::vector<std::string> CProperty::GetSupportedProperties() const {
  std::vector<std::string> names;
  for (const Node& child : m_node.GetChildren("")) {
    names.push_back(child.NodeName());
  }
  return names;
}

void CProperty::RemoveSupportedProperty(const std::string& name) {
  for (Node& child : m_node.GetChildren(name)) {
    m_node.RemoveChild(child);
  }
}

CDefaultValue CProperty::SetDefaultValue(const std::string& value, const std::string& conditions) {
  Node target;
  for (const Node& child : m_node.GetChildren("DefaultValue")) {
    if (child.GetProp("conditions") == conditions) target = child;
  }
  if (!target) {
    target = m_node.NewChild("DefaultValue");
    if (!conditions.empty()) target.SetProp("conditions", conditions);
  }
  target.SetContent(xml_parser::EscapeText(value));
  return CDefaultValue(target);
}

void CProperty::ThrowOnEmptyNode(const Node& node, const std::string& xpath, const std::string& conditions) const {
  if (node) return;
  throw std::runtime_error("propertyName{" + m_propertyName + "}, xpath{" + xpath + "}, conditions{" + conditions +
                           "}, does not have a valid node");
}

}  // namespace plenvar::brisq_capability
