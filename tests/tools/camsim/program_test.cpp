#include <csignal>
#include <cstdio>
#include <memory>

#include <gmock/gmock.h>
#include <sys/wait.h>

#include "tests/support/files.h"
#include "tests/tools/camsim/transfer.h"
#include "tools/camsim/protocol.h"

namespace plenvar::test {
namespace {

using testing::Each;
using testing::HasSubstr;
using testing::SizeIs;

// The program, started by a shell after `preamble`, which may set variables and pipe commands to it.
class CProgram {
 public:
  CProgram(const std::string& preamble, const std::string& arguments)
      : m_output(popen((preamble + " sh -c 'echo $$; exec \"$0\" \"$@\" 2>&1' '" + BuildPath("bin/camsim").string() +
                        "' " + arguments)
                           .c_str(),
                       "r"),
                 pclose),
        m_pid(std::stoi(ReadLine())) {}
  ~CProgram() {
    if (m_output) Terminate();
  }

  std::string ReadLine() {
    std::string line;
    for (int next = 0; (next = fgetc(m_output.get())) != EOF && next != '\n';)
      line += static_cast<char>(next);
    return line;
  }

  // Both return the exit status.
  int Wait() { return WEXITSTATUS(pclose(m_output.release())); }
  int Terminate() {
    kill(m_pid, SIGTERM);
    return Wait();
  }

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> m_output;
  pid_t m_pid;
};

TEST(CamsimProgram, RepeatsARaisedAlarmOverTlsAndEndsCleanly) {
  const CTempDirectory directory;
  const std::string certificate = directory.Path() / "camera.pem";
  CProgram program(R"(printf 'raise dry-contact 2\nraise dry-contact 1\n' | CAMSIM_PASSWORD=secret)",
                   "--device dome --address 127.0.0.7 --tls " + certificate);
  const std::string ready = program.ReadLine();
  const std::string start = "ready address=127.0.0.7 http=";
  ASSERT_TRUE(ready.starts_with(start)) << ready;
  EXPECT_EQ(program.ReadLine(), "error no such input: 2");
  EXPECT_EQ(program.ReadLine(), "ok");

  const std::string port = std::to_string(std::stoi(ready.substr(start.size())));
  const SOutcome alerts = Perform({.url = "https://127.0.0.7:" + port + camsim::kAlertStreamPath,
                                   .login = "admin:secret",
                                   .trustedPem = ReadFile(certificate),
                                   .leaveAfterChunks = 2});
  EXPECT_THAT(alerts.chunks, SizeIs(2));
  EXPECT_THAT(alerts.chunks, Each(HasSubstr(camsim::IoAlert(9, "active"))));
  EXPECT_EQ(program.Terminate(), 0);
}

TEST(CamsimProgram, HasNoPasswordOfItsOwn) {
  CProgram program("env -u CAMSIM_PASSWORD", "");
  ASSERT_THAT(program.ReadLine(), HasSubstr("set CAMSIM_PASSWORD"));
  EXPECT_EQ(program.Wait(), 2);
}

}  // namespace
}  // namespace plenvar::test
