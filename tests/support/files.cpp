/*
 * Locates files in the source and build trees, reads them whole, and gives a test a scratch
 * directory that goes away with its object.
 */
#include "tests/support/files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace plenvar::test {

namespace fs = std::filesystem;

fs::path SourcePath(const fs::path& relative) { return BRISQ_SOURCE_DIR / relative; }

fs::path BuildPath(const fs::path& relative) { return BRISQ_BUILD_DIR / relative; }

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

CTempDirectory::CTempDirectory() {
  std::string pattern = fs::temp_directory_path() / "brisq-test-XXXXXX";
  // mkdtemp replaces the six X's in place, so `pattern` holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
  m_path = pattern;
}

CTempDirectory::~CTempDirectory() {
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

std::string CTempDirectory::Write(const std::string& name, const std::string& content) const {
  // Renamed into place, so that a thread that is retrying never reads half a file.
  const fs::path draft = m_path / (name + ".draft");
  // The unnamed stream closes at the end of this statement, which flushes the content before the
  // rename.
  std::ofstream(draft, std::ios::binary) << content;
  fs::rename(draft, m_path / name);
  return m_path / name;
}

}  // namespace plenvar::test
