#pragma once

// What the benchmark's programs share. Each of those that measure starts the cameras it needs in a further process, and
// reports its samples on standard output. All of this is for the main thread.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/noncopyable.hpp>
#include <sys/types.h>

#include "tools/dhctl/host/calls.h"
#include "tools/dhctl/host/plugin.h"

namespace plenvar::bench {

using namespace device_handler;
using namespace std::chrono_literals;

// It reads the same in every process of the machine.
using Clock = std::chrono::steady_clock;
using Words = std::vector<std::string>;

inline constexpr char kUser[] = "bench";

// The frame of every main function: it lifts the descriptor limit, bounds the run, and reports what is thrown.
int RunProgram(int argc, char** argv, std::chrono::seconds limit, void (*body)(const Words& arguments));
inline constexpr auto kMeasurementLimit = 60s;

// Both throw when something went wrong: a failure must never pass for a fast result.
void Require(bool condition, const std::string& failure);
void Check(const CError& result);

// False when the condition still doesn't hold after some seconds. It polls, so nothing is timed with it.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);

// One line for the table. Times are in seconds, and memory in bytes.
void Report(const std::string& figure, double sample);

double Seconds(Clock::duration duration);
double Percentile(std::vector<double> samples, int percent);

// Of this process: all that it has resident, and the share of one processor that it uses while the caller sleeps.
double ResidentBytes();
double ProcessorShare();

// Such as "lib/CorvelBasicX.dh", in the build tree that this program is in.
std::filesystem::path BuildPath(const std::string& relative);

// Another of our programs, with its standard input and output connected to us. It doesn't outlive us.
class CChild : private boost::noncopyable {
 public:
  explicit CChild(Words command);
  ~CChild();

  void WriteLine(const std::string& line);
  // Empty at the end of its output.
  std::string ReadLine();
  // Waits for it to exit.
  [[nodiscard]] bool Succeeds();

 private:
  pid_t m_process = 0;  // 0 once it has been waited for
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_socket{nullptr, std::fclose};
};

enum class Login { Basic, Digest };

// Each camera has a loopback address of its own.
std::string AddressOf(int camera);

// Simulated domes in a process of their own, up from construction to destruction. See cameras.cpp.
class CCameras {
 public:
  explicit CCameras(int count, Login login = Login::Digest);

  host::SDevice Device(int camera) const;
  // Both with the credentials in them.
  std::string HttpUrl(int camera, const std::string& path) const { return Url("http", camera, m_httpPort, path); }
  std::string RtspUrl(int camera, const std::string& path) const { return Url("rtsp", camera, m_rtspPort, path); }

  // Waits until each camera has a listener, and has it switch its first dry contact on and off in turn, `count` times
  // in all. Returns when each of those alarms was written, by camera.
  std::vector<std::vector<Clock::time_point>> RaiseAlarms(int count);

 private:
  std::string Url(const std::string& scheme, int camera, const std::string& port, const std::string& path) const;

  const int m_count;
  const Login m_login;
  const std::string m_password;
  CChild m_process;
  std::string m_httpPort;
  std::string m_rtspPort;
};

// The plug-in, loaded as a recorder loads it.
class CRecorder {
 public:
  CRecorder();

  // A controller whose camera is brought up.
  std::unique_ptr<IDeviceController> Open(host::SDevice device) const;

 private:
  const host::CPlugin m_plugin;
  host::CWorkRunner m_runner;
  const std::unique_ptr<CBaseHandler> m_handler;
  const boost::shared_ptr<host::CConfigDatabase> m_database = host::CConfigDatabase::Open();
};

}  // namespace plenvar::bench
