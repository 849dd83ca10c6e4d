#pragma once

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace plenvar::camsim {

// Owns a file descriptor. Constructing it from a failed call's result throws that call's error.
class CDescriptor {
 public:
  explicit CDescriptor(int descriptor) : m_descriptor(descriptor) {
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "cannot open a descriptor");
  }
  ~CDescriptor() { close(m_descriptor); }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;

  int Get() const { return m_descriptor; }

 private:
  int m_descriptor;
};

}  // namespace plenvar::camsim
