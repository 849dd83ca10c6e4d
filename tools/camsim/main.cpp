/*
 * Runs the camera simulator as a command-line program. The command line becomes a map of options
 * and then the camera's settings, so a bad option or a missing password ends the program before a
 * camera exists. After that the order matters: the signal descriptor, the camera with its ports,
 * the certificate file, and last the ready line, so that whoever waits for that line finds the
 * rest in place. The main thread then alternates between console commands and repeated alarms
 * until a signal arrives, and the camera is destroyed before the signal descriptor.
 */
#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <utility>

#include <poll.h>
#include <sys/signalfd.h>

#include "tools/camsim/console.h"
#include "tools/camsim/text.h"

namespace plenvar::camsim {
namespace {

namespace fs = std::filesystem;

constexpr int kBadUsage = 2;

constexpr char kUsage[] = R"(usage: camsim [OPTION...]

Plays a camera on loopback until SIGTERM or SIGINT. The password comes from CAMSIM_PASSWORD.
When it is ready it prints one line: ready address=ADDRESS http=PORT rtsp=PORT

  --device NAME      fixed (the default), dome, fisheye or encoder
  --address ADDRESS  any of 127.0.0.0/8 (127.0.0.1)
  --port N           for HTTP (a free one)
  --rtsp-port N      for RTSP (a free one)
  --auth SCHEME      none, basic, digest or any (the default: both are offered)
  --user NAME        (admin)
  --tls FILE         speaks HTTPS, and writes the certificate to trust to FILE

It reads commands from standard input, one a line, and answers each with "ok" or "error REASON":

)";

// A mistake in how the program was called. main must catch it ahead of std::exception, its base,
// to add the hint about --help and exit with kBadUsage.
struct SUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Arguments = std::map<std::string, std::string>;

// Takes the words in pairs, so each option needs a value. The defaults double as the list of known
// options, so a new option needs an entry here. A repeated option keeps its last value: "--port 80
// --port 81" gives 81.
Arguments ReadArguments(const std::vector<std::string>& words) {
  Arguments arguments = {{"--device", "fixed"}, {"--address", "127.0.0.1"}, {"--port", "0"}, {"--rtsp-port", "0"},
                         {"--auth", "any"},     {"--user", "admin"},        {"--tls", ""}};
  for (size_t i = 0; i < words.size(); i += 2) {
    if (!arguments.contains(words[i])) throw SUsageError("unknown option " + words[i]);
    if (i + 1 == words.size()) throw SUsageError(words[i] + " needs a value");
    arguments[words[i]] = words[i + 1];
  }
  return arguments;
}

uint16_t ToPort(const std::string& text) {
  // Text that isn't a number becomes -1 and fails the same range check as 65536. 0 passes, and
  // asks for a free port.
  const int port = ToInt(text).value_or(-1);
  if (port < 0 || port > std::numeric_limits<uint16_t>::max()) throw SUsageError("not a port: " + text);
  return port;
}

Auth ToAuth(const std::string& name) {
  const std::map<std::string, Auth> schemes = {
      {"none", Auth::None}, {"basic", Auth::Basic}, {"digest", Auth::Digest}, {"any", Auth::BasicOrDigest}};
  if (!schemes.contains(name)) throw SUsageError("unknown scheme " + name);
  return schemes.at(name);
}

SCameraOptions ToOptions(const Arguments& arguments) {
  // Devices are found relative to the executable, not the working directory: /opt/sim/bin/camsim
  // with "--device dome" reads /opt/sim/share/camsim/dome.
  const fs::path prefix = fs::canonical("/proc/self/exe").parent_path().parent_path();
  const fs::path folder = prefix / "share/camsim" / arguments.at("--device");
  if (!fs::is_directory(folder / "System")) throw SUsageError("no device in " + folder.string());

  const Auth auth = ToAuth(arguments.at("--auth"));
  const char* password = std::getenv("CAMSIM_PASSWORD");
  if (!password && auth != Auth::None) throw SUsageError("set CAMSIM_PASSWORD, or use --auth none");

  // The password may still be null here with "--auth none", and a std::string can't be built from
  // null, hence the empty one.
  return {.folder = folder,
          .http = {.address = arguments.at("--address"),
                   .port = ToPort(arguments.at("--port")),
                   .auth = auth,
                   .user = arguments.at("--user"),
                   .password = password ? password : "",
                   .tls = !arguments.at("--tls").empty(),
                   .record = false},
          .media = true,
          .rtspPort = ToPort(arguments.at("--rtsp-port"))};
}

// Returns a descriptor that becomes readable when the program should end. Threads inherit the mask, so this comes
// first.
int WatchSignals() {
  // In the background of a terminal, reading a command then fails instead of suspending the camera.
  std::signal(SIGTTIN, SIG_IGN);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // A blocked signal stays pending until the descriptor reports it. Unblocked, SIGTERM would end
  // the process by default without running a destructor.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_CLOEXEC);
}

// The camera outlives its standard input, so that it can run in the background without one.
void RunConsole(CConsole& console, const CDescriptor& signals) {
  using Clock = std::chrono::steady_clock;
  std::array<pollfd, 2> watched{{{signals.Get(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
  auto& [ending, input] = watched;
  std::string line;
  for (auto repeatAt = Clock::now(); ending.revents == 0;) {
    if (Clock::now() >= repeatAt) {
      console.RepeatAlarms();
      repeatAt = Clock::now() + CConsole::kRepeatInterval;
    }
    // Rounded up, because 0.4 ms rounded down to 0 would make the loop spin until the time is
    // reached.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(repeatAt - Clock::now());
    if (poll(watched.data(), watched.size(), std::max(0, static_cast<int>(wait.count()))) <= 0) continue;
    if (input.revents == 0) continue;

    char character = 0;
    // Reads single bytes straight from the descriptor, since input held in a std::cin buffer would
    // be invisible to poll. At the end of input or on an error the descriptor becomes -1, which
    // poll ignores; otherwise a closed input would wake it again and again. An unfinished last
    // line is not run.
    if (read(input.fd, &character, 1) != 1) {
      input.fd = -1;
    } else if (character == '\n') {
      std::cout << console.Run(std::exchange(line, "")) << std::endl;
    } else {
      line += character;
    }
  }
}

void Run(const std::vector<std::string>& words) {
  if (std::find(words.begin(), words.end(), "--help") != words.end()) {
    std::cout << kUsage << CConsole::Help();
    return;
  }
  const Arguments arguments = ReadArguments(words);
  const SCameraOptions options = ToOptions(arguments);

  const CDescriptor signals(WatchSignals());
  CCameraSimulator camera(options);
  // The flush forces the write to happen now, so that a full disk shows in the stream's state
  // before the ready line is printed.
  if (options.http.tls && !(std::ofstream(arguments.at("--tls")) << camera.Http().CertificatePem() << std::flush)) {
    throw std::runtime_error("cannot write " + arguments.at("--tls"));
  }
  std::cout << "ready address=" << camera.Address() << " http=" << camera.Port() << " rtsp=" << camera.Rtsp().Port()
            << std::endl;

  CConsole console(camera);
  RunConsole(console, signals);
}

}  // namespace
}  // namespace plenvar::camsim

int main(int argc, char** argv) {
  using namespace plenvar::camsim;
  try {
    Run({argv + 1, argv + argc});
    return EXIT_SUCCESS;
  } catch (const SUsageError& failure) {
    // In one piece, so that it stays one line among the output of the programs that run beside the camera.
    std::cerr << "camsim: " + std::string(failure.what()) + " (see --help)\n";
    return kBadUsage;
  } catch (const std::exception& failure) {
    std::cerr << "camsim: " + std::string(failure.what()) + '\n';
    return EXIT_FAILURE;
  }
}
