#pragma once

#include <mutex>
#include <optional>
#include <string>

#include <sys/types.h>

#include "tools/camsim/descriptor.h"

namespace plenvar::soak {

// The camsim program. As a process of its own it stays out of our figures, and can be frozen as a whole. Any thread may
// command it. It is killed when this goes, or when the thread that made it ends.
class CCameraProcess {
 public:
  // RTSP port "0" takes a free one. Throws when it doesn't come up.
  CCameraProcess(const std::string& device, const std::string& address, const std::string& rtspPort);
  ~CCameraProcess();

  const std::string& HttpPort() const { return m_httpPort; }
  const std::string& RtspPort() const { return m_rtspPort; }

  // One of its console's commands. Throws unless it is carried out.
  void Command(const std::string& line);

  // While frozen it keeps every connection and accepts new ones, but says nothing and takes no command.
  void Freeze() const;
  void Thaw() const;

 private:
  std::string ReadLine() const;

  std::mutex m_mutex;  // held for a command and its answer
  std::optional<camsim::CDescriptor> m_console;
  pid_t m_process = 0;
  std::string m_httpPort;
  std::string m_rtspPort;
};

}  // namespace plenvar::soak
