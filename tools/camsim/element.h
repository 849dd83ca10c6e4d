#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <boost/optional.hpp>

namespace plenvar::camsim {

// An XML element as a plain value. Device documents have no mixed content: an element holds text or children.
struct SElement {
  std::string name;
  std::string text{};
  std::vector<SElement> children{};
  std::map<std::string, std::string> attributes{};

  // The first child of that name, or null.
  const SElement* Child(const std::string& childName) const;
};

// Empty when the text isn't well-formed.
boost::optional<SElement> ParseXml(const std::string& text);

// Follows the file's XIncludes. Throws when it can't be read.
SElement LoadXml(const std::filesystem::path& file);

// A whole document, in the devices' default namespace.
std::string ToXml(const SElement& root);

}  // namespace plenvar::camsim
