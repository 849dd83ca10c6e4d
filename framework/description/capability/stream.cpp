#include "framework/description/capability/stream.h"

#include <stdexcept>
#include <utility>

#include "framework/services/url_text.h"

namespace plenvar::brisq_capability {
namespace {

using brisq_utility::PercentEncode;

std::map<std::string, std::string> ReadParams(const xml_parser::Node& parent, const char* xpath) {
  std::map<std::string, std::string> params;
  for (const xml_parser::Node& param : parent.Find(xpath)) {
    params[param.GetProp("name")] = param.GetContent();
  }
  return params;
}

}  // namespace

CStream::CUrl CStream::GetStreamUrl() const { return CUrl(m_node.GetFirstChild("URL")); }

std::map<std::string, std::string> CStream::GetExtParams() const { return ReadParams(m_node, "./ExtParams/Param"); }

std::string CStream::CUrl::GetProtocol() const { return m_node.GetFirstChild("Protocol").GetContent(); }

std::string CStream::CUrl::GetPort() const { return m_node.GetFirstChild("Port").GetContent(); }

std::string CStream::CUrl::GetBaseUrl() const { return m_node.GetFirstChild("Base").GetContent(); }

std::map<std::string, std::string> CStream::CUrl::GetParams() const { return ReadParams(m_node, "./Params/Param"); }

std::string CStream::CUrl::ToString(const std::string& host, const std::string& user,
                                    const std::string& password) const {
  const std::string base = GetBaseUrl();
  if (base.empty()) throw std::out_of_range("the stream's URL has no path");

  std::string url = GetProtocol() + "://";
  if (!user.empty()) url += PercentEncode(user) + (password.empty() ? "" : ':' + PercentEncode(password)) + '@';
  url += host;
  if (const std::string port = GetPort(); !port.empty()) url += ':' + port;
  url += base.starts_with('/') ? base : '/' + base;

  char separator = '?';
  for (const auto& [name, value] : GetParams()) {
    url += std::exchange(separator, '&');
    url += name;
    url += '=';
    url += value;
  }
  return url;
}

}  // namespace plenvar::brisq_capability
