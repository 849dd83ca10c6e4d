#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/files.h"
#include "tests/support/hosted_camera.h"

namespace plenvar::test {

struct SRunResult {
  int status;  // the exit status, or 128 and the signal
  std::string out;
  std::string err;
};

// The built dhctl, running as a process of its own. It is killed if it is still running when this goes.
class CDhctlRun {
 public:
  CDhctlRun(const std::vector<std::string>& arguments, const std::string& password, const std::string& input = "");
  ~CDhctlRun();

  // Its standard output so far.
  std::string Out() const;
  SRunResult Wait();

 private:
  CTempDirectory m_directory;
  pid_t m_process = 0;
};

// The options that take dhctl to the camera, then `options`, its address, and `command`.
std::vector<std::string> DhctlArguments(const CHostedCamera& camera, const std::vector<std::string>& command,
                                        const std::vector<std::string>& options = {});

// Runs one command, or with none the commands in `input`, to its end.
SRunResult RunDhctl(const CHostedCamera& camera, const std::vector<std::string>& command,
                    const std::string& input = "");

}  // namespace plenvar::test
