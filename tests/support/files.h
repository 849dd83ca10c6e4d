#pragma once

#include <filesystem>
#include <string>

namespace plenvar::test {

// A path below the top of the source tree, such as "data".
std::filesystem::path SourcePath(const std::filesystem::path& relative);

// A path below the build tree that this test belongs to, such as "bin/dhctl".
std::filesystem::path BuildPath(const std::filesystem::path& relative);

std::string ReadFile(const std::filesystem::path& path);

// A fresh directory that is removed with its contents.
class CTempDirectory {
 public:
  CTempDirectory();
  ~CTempDirectory();
  CTempDirectory(const CTempDirectory&) = delete;
  CTempDirectory& operator=(const CTempDirectory&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

  // Creates or replaces a file, and returns its path.
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path m_path;
};

}  // namespace plenvar::test
