#pragma once

// Views on a property of a capability profile and on its value elements. A view owns nothing and is valid while its
// CSimpleCapability lives. One on nothing is false, and reads as empty.

#include <string>
#include <utility>
#include <vector>

#include "framework/description/capability/casts.h"
#include "framework/description/capability/condition_matching.h"
#include "framework/description/capability/video_stream_capability.h"
#include "framework/services/xml_parser.h"
#include "platform/handlerapi/property.h"

namespace plenvar::brisq_capability {

class CValue {
 public:
  explicit CValue(const xml_parser::Node& node) : m_node(node) {}
  virtual ~CValue() = default;

  virtual operator std::string() const { return GetValue(); }
  explicit operator bool() const { return static_cast<bool>(m_node); }
  operator xml_parser::Node() const { return m_node; }

  // The element's text, or what CastFromNode makes of the element.
  template <typename T = std::string>
  T GetValue() const {
    return CastFromNode<T>(m_node);
  }

 protected:
  xml_parser::Node m_node;
};

// Translates between the camera's scale and the host's. The empty text means that there is no mapping. A "range" map
// that can't be computed throws a CError.
class CValueMap : public CValue {
 public:
  using CValue::CValue;

  std::string GetNvrValue(const std::string& cameraValue) const;
  std::string GetCameraValue(const std::string& nvrValue) const;
};

class CValidValues : public CValue {
 public:
  using CValue::CValue;

  device_handler::CRanged GetRanged() const { return GetValue<device_handler::CRanged>(); }
};

class CDefaultValue : public CValue {
 public:
  using CValue::CValue;

  // Of a count: the number that the device gives the first item.
  std::string GetBase() const { return m_node.GetProp("base"); }
  explicit operator int() const { return GetValue<int>(); }
};

class CResourceCapability : public CValue {
 public:
  using CValue::CValue;

  VideoStreamCapabilities GetCaps() const { return GetValue<VideoStreamCapabilities>(); }
  operator VideoStreamCapabilities() const { return GetCaps(); }
  // The capability document that the host reads.
  operator std::string() const override;
};

// A property, or a group of them. Not to be confused with the host's CProperty, which is a request.
class CProperty {
 public:
  CProperty(const xml_parser::Node& node, std::string name) : m_node(node), m_propertyName(std::move(name)) {}
  virtual ~CProperty() = default;

  const std::string& GetPropertyName() const { return m_propertyName; }
  explicit operator bool() const { return static_cast<bool>(m_node); }

  // The child of that name which `algorithm` picks for the scope.
  xml_parser::Node GetChildNode(const std::string& name, const std::string& scope, MatchAlgorithm algorithm) const;
  CValueMap GetValueMap(const std::string& scope, MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;
  CResourceCapability GetResourceCapability(const std::string& scope,
                                            MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;
  CValidValues GetValidValues(const std::string& scope, MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;
  CDefaultValue GetDefaultValue(const std::string& scope, MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;

  // The names of the child elements, repeats included.
  std::vector<std::string> GetSupportedProperties() const;

  // These two change the document in memory, so no other thread may use it meanwhile.
  // Removes the children of that name; all of them for an empty name.
  void RemoveSupportedProperty(const std::string& name);
  // Takes plain text.
  CDefaultValue SetDefaultValue(const std::string& value, const std::string& conditions);

  // Throws a std::runtime_error that says what was looked for.
  void ThrowOnEmptyNode(const xml_parser::Node& node, const std::string& xpath, const std::string& conditions) const;

 private:
  xml_parser::Node m_node;
  std::string m_propertyName;
};

}  // namespace plenvar::brisq_capability
