/*
 * Runs camsim as a child process whose standard input and output are one end of a socket pair, and
 * talks to it in lines over the other end. The constructor waits for the first line, which tells
 * the ports. After that each command gets one line in answer, while freezing and thawing go by
 * signal, past the console.
 */
#include "tests/soak/camera_process.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "tests/support/simulated_camera.h"

namespace plenvar::soak {
namespace {

// With the label "http=" the line "http=8080 rtsp=5540" gives "8080". When no space follows, the
// value runs to the end of the line.
std::string Field(const std::string& line, const std::string& label) {
  const size_t found = line.find(label);
  if (found == std::string::npos) throw std::runtime_error("camsim did not come up: " + line);
  const size_t start = found + label.size();
  return line.substr(start, line.find(' ', start) - start);
}

}  // namespace

CCameraProcess::CCameraProcess(const std::string& device, const std::string& address, const std::string& rtspPort) {
  const std::string program = test::BuildPath("bin/camsim");
  setenv("CAMSIM_PASSWORD", test::kCameraPassword, 1);

  int ends[2] = {-1, -1};
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
  m_console.emplace(ends[0]);
  {
    const camsim::CDescriptor theirs(ends[1]);
    m_process = fork();
    if (m_process < 0) throw std::system_error(errno, std::generic_category(), "cannot start camsim");
    if (m_process == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // a run that aborts leaves no camera behind
      dup2(theirs.Get(), STDIN_FILENO);
      dup2(theirs.Get(), STDOUT_FILENO);
      execl(program.c_str(), "camsim", "--device", device.c_str(), "--address", address.c_str(), "--rtsp-port",
            rtspPort.c_str(), "--user", test::kCameraUser, nullptr);
      // Reached when execl fails. The parent then reads an empty line, and Field throws.
      _exit(EXIT_FAILURE);
    }
  }
  const std::string ready = ReadLine();
  m_httpPort = Field(ready, "http=");
  m_rtspPort = Field(ready, "rtsp=");
}

CCameraProcess::~CCameraProcess() {
  kill(m_process, SIGKILL);
  waitpid(m_process, nullptr, 0);
}

void CCameraProcess::Command(const std::string& line) {
  const std::lock_guard lock(m_mutex);
  const std::string bytes = line + '\n';
  send(m_console->Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  const std::string answer = ReadLine();
  if (answer == "ok") return;
  siginfo_t end{};
  // WNOWAIT leaves the ended child for the destructor to reap, so its process ID can't pass to
  // another process before that.
  if (answer.empty() && waitid(P_PID, m_process, &end, WEXITED | WNOWAIT) == 0) {
    throw std::runtime_error("camsim has ended with signal or status " + std::to_string(end.si_status));
  }
  throw std::runtime_error("camsim answered '" + answer + "' to " + line);
}

// Takes no lock. A command sent to the frozen process holds the mutex until the thaw.
void CCameraProcess::Freeze() const { kill(m_process, SIGSTOP); }

void CCameraProcess::Thaw() const { kill(m_process, SIGCONT); }

// Reads byte by byte so as to take nothing beyond the newline. At end of file or on an error it
// returns what it has so far, perhaps nothing.
std::string CCameraProcess::ReadLine() const {
  std::string line;
  for (char next = 0; TEMP_FAILURE_RETRY(read(m_console->Get(), &next, 1)) == 1 && next != '\n';) {
    line += next;
  }
  return line;
}

}  // namespace plenvar::soak
