#pragma once

// The equivalent-model map: whose profile serves a model that has none of its own. A camera makes one during bring-up,
// asks it and discards it; it is for one thread. docs/data-files.md describes the file.

#include <map>
#include <string>

namespace plenvar::brisq_utility::inline v1_0 {

class CBrisqEqModelMap {
 public:
  explicit CBrisqEqModelMap(const std::string& directory);
  virtual ~CBrisqEqModelMap() = default;

  // Reads the file, and gives the equivalent model. Empty when there is none, or when the file can't be used.
  std::string searchEqModelMap(const std::string& model);

  // Adds the file's entries; a model keeps the first that it got. A failure is reported on standard error.
  bool initEqModelMap();

 private:
  std::string m_path;
  std::map<std::string, std::string> m_eqModels;
};

}  // namespace plenvar::brisq_utility::v1_0
