#pragma once

// Views on a profile's description of a video, audio or event stream. A view owns nothing and is valid while its
// CSimpleCapability lives. One on nothing is false, and reads as empty.

#include <map>
#include <string>

#include "framework/services/xml_parser.h"

namespace plenvar::brisq_capability {

class CStream {
 public:
  enum StreamType : int { Video = 1, Audio = 2, Event = 3 };

  class CUrl {
   public:
    explicit CUrl(const xml_parser::Node& node) : m_node(node) {}
    virtual ~CUrl() = default;

    // A URL without a protocol counts as none.
    explicit operator bool() const { return !GetProtocol().empty(); }

    std::string GetProtocol() const;
    std::string GetPort() const;
    std::string GetBaseUrl() const;
    std::map<std::string, std::string> GetParams() const;

    // Takes plain credentials and percent-encodes them; the rest is written as it stands. The result holds the
    // password, so it must not be logged. Throws std::out_of_range when the description has no path.
    std::string ToString(const std::string& host, const std::string& user, const std::string& password) const;

   private:
    xml_parser::Node m_node;
  };

  explicit CStream(const xml_parser::Node& node) : m_node(node) {}
  virtual ~CStream() = default;

  explicit operator bool() const { return static_cast<bool>(m_node); }

  CUrl GetStreamUrl() const;
  std::map<std::string, std::string> GetExtParams() const;

 private:
  xml_parser::Node m_node;
};

}  // namespace plenvar::brisq_capability
