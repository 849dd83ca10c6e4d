#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "tools/camsim/protocol.h"

namespace plenvar::camsim {

struct SElement;

// The documents of one device, by resource path; devices/README.md says how they come from its folder. The simulator
// owns it, and any thread may use it.
//
// Several documents show the same setting. Its key is the same in all of them: the path of the resource followed by the
// names below the root, such as "/Streaming/channels/101/Video/maxFrameRate" or "/System/deviceInfo/model".
class CDocuments {
 public:
  // Throws when the folder or one of its files can't be read.
  explicit CDocuments(const std::filesystem::path& folder);

  // One document, as it is served. It need not be XML.
  boost::optional<std::string> Get(const std::string& path) const;
  void Set(const std::string& path, const std::string& text);
  void Remove(const std::string& path);
  // Both change this document only, and throw when there is nothing to change.
  void Replace(const std::string& path, const std::string& from, const std::string& to);
  void RemoveElement(const std::string& path, const std::string& name);

  // One setting, by key. Empty when no document has it.
  std::string Value(const std::string& key) const;
  // Changes it in every document that shows it, whatever its limits. Throws when none does.
  void SetValue(const std::string& key, const std::string& value);

  // The ids of a list such as "/IO/inputs", in order.
  std::vector<int> Ids(const std::string& listPath) const;

  // What a client's PUT does: all of it is kept, or none of it.
  SStatus Write(const std::string& path, const SElement& written);
  void RestoreDefaults();

 private:
  void Publish(const std::string& path, const SElement& element);
  boost::optional<SElement> Parsed(const std::string& path) const;

  mutable boost::recursive_mutex m_mutex;
  std::map<std::string, std::string> m_documents;
  std::map<std::string, std::string> m_defaults;
};

}  // namespace plenvar::camsim
