/*
 * Runs a benchmark program's body, turns failures into its exit status, and supplies the measuring
 * helpers, the camera process and the plug-in. RunProgram catches each std::exception that leaves
 * the body, such as those that Require throws. CChild exchanges lines with another program over
 * one socket. CCameras builds on it: the password goes out first, the two ports come back, and
 * from then on an alarm count is answered by one line for each camera. CRecorder opens the devices
 * that CCameras describes.
 */
#include "bench/rig.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plenvar::bench {
namespace {

constexpr auto kPatience = 10s;
constexpr auto kPollingPeriod = 10ms;
constexpr auto kProcessorWindow = 4s;

}  // namespace

int RunProgram(int argc, char** argv, std::chrono::seconds limit, void (*body)(const Words& arguments)) {
  // SIGALRM ends the process without unwinding, so no destructor runs then. Children still die,
  // through the death signal that CChild sets.
  alarm(limit.count());
  setenv("no_proxy", "*", 1);
  rlimit descriptors{};
  getrlimit(RLIMIT_NOFILE, &descriptors);
  descriptors.rlim_cur = descriptors.rlim_max;
  setrlimit(RLIMIT_NOFILE, &descriptors);

  try {
    body({argv + 1, argv + argc});
    return EXIT_SUCCESS;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return EXIT_FAILURE;
  }
}

void Require(bool condition, const std::string& failure) {
  if (!condition) throw std::runtime_error(failure);
}

void Check(const CError& result) {
  if (result) throw result;
}

bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + kPatience;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollingPeriod);
  }
  return true;
}

void Report(const std::string& figure, double sample) { std::printf("%s %.9g\n", figure.c_str(), sample); }

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Sorts its own copy. The index is rounded down: 5 samples at 50 percent give index 2, the middle
// one, and 2560 at 99 give 2534, with 25 above it. Without samples, or at 100 percent, at()
// throws.
double Percentile(std::vector<double> samples, int percent) {
  std::sort(samples.begin(), samples.end());
  return samples.at(samples.size() * percent / 100);
}

// The counters in "status" and "statm" are cheaper to read, and only estimates.
double ResidentBytes() {
  constexpr double kBytesPerKilobyte = 1024;
  std::ifstream summary("/proc/self/smaps_rollup");
  for (std::string word; summary >> word && word != "Rss:";) {
  }
  double kilobytes = 0;
  Require(static_cast<bool>(summary >> kilobytes), "the resident memory can't be read");
  return kilobytes * kBytesPerKilobyte;
}

double ProcessorShare() {
  const auto start = Clock::now();
  const std::clock_t usedBefore = std::clock();
  std::this_thread::sleep_for(kProcessorWindow);
  return static_cast<double>(std::clock() - usedBefore) / CLOCKS_PER_SEC / Seconds(Clock::now() - start);
}

std::filesystem::path BuildPath(const std::string& relative) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

// ---- CChild

CChild::CChild(Words command) {
  command.at(0) = BuildPath("bin/" + command.at(0));
  std::vector<char*> argv(command.size() + 1);
  std::transform(command.begin(), command.end(), argv.begin(), [](std::string& word) { return word.data(); });

  std::array<int, 2> ends{};
  // Close-on-exec keeps both ends out of children that are started later. The copies that dup2
  // makes below lack the flag, so they survive execv.
  Require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) == 0, "no descriptor is left");
  m_socket.reset(fdopen(ends[0], "r"));
  m_process = fork();
  if (m_process == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(ends[1], STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(EXIT_FAILURE);
  }
  // Left open, this end would keep ReadLine from ever seeing the end of the child's output.
  close(ends[1]);
  // A failed fork leaves -1 in m_process. As the constructor throws, the destructor doesn't run,
  // and kill() never gets that -1, which would mean every process that we may signal.
  Require(m_process > 0, "cannot start " + command[0]);
}

CChild::~CChild() {
  if (m_process == 0) return;
  kill(m_process, SIGKILL);
  waitpid(m_process, nullptr, 0);
}

void CChild::WriteLine(const std::string& line) { dprintf(fileno(m_socket.get()), "%s\n", line.c_str()); }

std::string CChild::ReadLine() {
  std::string line;
  for (int next = 0; (next = std::fgetc(m_socket.get())) != EOF && next != '\n';) {
    line += static_cast<char>(next);
  }
  return line;
}

bool CChild::Succeeds() {
  int status = 0;
  // The process ID is cleared before the wait, so the destructor can't signal a number that the
  // system may have given away again. A child that hit its time limit died of a signal, so
  // WIFEXITED is false.
  return waitpid(std::exchange(m_process, 0), &status, 0) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- CCameras

std::string AddressOf(int camera) {
  constexpr int kHostsPerNetwork = 250;
  // Camera 249 ends in 0.250, and camera 250 in 1.1.
  return "127.66." + std::to_string(camera / kHostsPerNetwork) + '.' + std::to_string(camera % kHostsPerNetwork + 1);
}

CCameras::CCameras(int count, Login login)
    : m_count(count),
      m_login(login),
      m_password(std::to_string(std::random_device()())),
      m_process({"bench_cameras", std::to_string(count), login == Login::Basic ? "basic" : "digest"}) {
  // The child reads this line before it starts a dome. The password is all digits, so Url needn't
  // escape it.
  m_process.WriteLine(m_password);
  std::istringstream(m_process.ReadLine()) >> m_httpPort >> m_rtspPort;
  Require(!m_rtspPort.empty(), "the cameras didn't start");
  setenv("PV_RTSP_PORT", m_rtspPort.c_str(), 1);
}

host::SDevice CCameras::Device(int camera) const {
  return {.address = AddressOf(camera),
          .authentication = {kUser, m_password.c_str(), m_login == Login::Basic ? "1" : "2", m_httpPort.c_str()}};
}

std::vector<std::vector<Clock::time_point>> CCameras::RaiseAlarms(int count) {
  // The child prints only after its last alarm, so the first ReadLine blocks for the whole series,
  // about 4 s for 40 alarms. A dead child gives empty lines, which the check of the count catches.
  m_process.WriteLine(std::to_string(count));
  std::vector<std::vector<Clock::time_point>> written(m_count);
  for (auto& times : written) {
    std::istringstream line(m_process.ReadLine());
    for (Clock::rep ticks = 0; line >> ticks;) {
      times.emplace_back(Clock::duration(ticks));
    }
    Require(std::ssize(times) == count, "the cameras didn't raise their alarms");
  }
  return written;
}

std::string CCameras::Url(const std::string& scheme, int camera, const std::string& port,
                          const std::string& path) const {
  return scheme + "://" + kUser + ':' + m_password + '@' + AddressOf(camera) + ':' + port + path;
}

// ---- CRecorder

CRecorder::CRecorder()
    : m_plugin(BuildPath("lib/CorvelBasicX.dh")),
      m_handler(m_plugin.CreateHandler(BuildPath("share/brisq"), m_runner)) {}

std::unique_ptr<IDeviceController> CRecorder::Open(host::SDevice device) const {
  device.family = m_handler->getSupportedFamilies().at(0);
  device.database = m_database;
  auto controller = host::OpenDevice(*m_handler, device);
  Require(controller != nullptr, "the handler refused the device");
  Check(host::Await([&](const CCallback& done) { controller->initializeDevice(done); }));
  return controller;
}

}  // namespace plenvar::bench
