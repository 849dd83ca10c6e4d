/*
 * Starts dhctl as a child process whose standard streams are files in a temporary directory, so
 * that no pipe has to be drained while it runs. The constructor spawns it, Wait reaps it and reads
 * both output files, and RunDhctl joins the two into one call. m_process links these steps: while
 * it is nonzero, there is a child that still has to be waited for.
 */
#include "tests/support/dhctl_run.h"

#include <csignal>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plenvar::test {
namespace {

// The pointers lead into `texts`, which must outlive them and stay unchanged. Two strings give
// three entries, the last one null to mark the end.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CDhctlRun::CDhctlRun(const std::vector<std::string>& arguments, const std::string& password, const std::string& input) {
  std::vector<std::string> words = {BuildPath("bin/dhctl")};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // Placed before the inherited variables, so that a lookup that takes the first match finds this
  // password even if DH_PASSWORD was already set.
  std::vector<std::string> variables = {"DH_PASSWORD=" + password};
  for (char** variable = environ; *variable; ++variable) {
    variables.emplace_back(*variable);
  }

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // None of the three opens has O_CREAT, so Write must create the files before the spawn.
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, m_directory.Write("in", input).c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, m_directory.Write("out", "").c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, m_directory.Write("err", "").c_str(), O_WRONLY, 0);
  // The simulator's sockets must close when the simulator closes them.
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
  const int error = posix_spawn(&m_process, words[0].c_str(), &files, nullptr, NullTerminated(words).data(),
                                NullTerminated(variables).data());
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns its error number and does not report it through errno.
  if (error != 0) throw std::system_error(error, std::generic_category(), words[0]);
}

CDhctlRun::~CDhctlRun() {
  // Zero once Wait has reaped the child, whose pid may by then belong to another process.
  if (m_process == 0) return;
  kill(m_process, SIGKILL);
  waitpid(m_process, nullptr, 0);
}

std::string CDhctlRun::Out() const { return ReadFile(m_directory.Path() / "out"); }

SRunResult CDhctlRun::Wait() {
  constexpr int kSignalled = 128;
  int status = 0;
  waitpid(std::exchange(m_process, 0), &status, 0);
  // An exit with 3 gives 3, while death by SIGKILL, signal 9, gives 128 + 9 = 137.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status), Out(),
          ReadFile(m_directory.Path() / "err")};
}

std::vector<std::string> DhctlArguments(const CHostedCamera& camera, const std::vector<std::string>& command,
                                        const std::vector<std::string>& options) {
  const device_handler::CAuthentication& login = camera.record.authentication;
  std::vector<std::string> arguments = {"--user",        login.getUsername(), "--port",
                                        login.getPort(), "--secure",          login.getSecure()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(camera.Address());
  arguments.insert(arguments.end(), command.begin(), command.end());
  return arguments;
}

SRunResult RunDhctl(const CHostedCamera& camera, const std::vector<std::string>& command, const std::string& input) {
  // The temporary lasts to the end of the statement, so the output is read before its directory is
  // removed.
  return CDhctlRun(DhctlArguments(camera, command), camera.record.authentication.getPassword(), input).Wait();
}

}  // namespace plenvar::test
