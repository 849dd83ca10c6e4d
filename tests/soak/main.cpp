// The soak: rounds of a hasty host against failing cameras, through the loaded plug-in. scripts/soak lists its options.

#include <cstdio>
#include <cstdlib>
#include <future>
#include <list>
#include <map>
#include <random>
#include <vector>

#include <glib.h>

#include "tests/soak/levels.h"
#include "tests/soak/rounds.h"
#include "tests/support/files.h"
#include "tests/support/waiting.h"

namespace plenvar::soak {
namespace {

using namespace std::chrono_literals;

// Far more than the time-outs that one step can wait out add up to.
constexpr auto kLongestStep = 80s;

// The warm-up, in which libraries fill their tables, is this part of the rounds again.
constexpr int kWarmUpDivisor = 4;
constexpr int kRoundsPerReport = 250;

constexpr std::ptrdiff_t kKibibyte = 1024;

struct SOptions {
  int rounds;
  int cameras;
  unsigned seed;
  // What the heap may gain however long the run, on paths that the warm-up didn't take.
  std::ptrdiff_t slackBytes;
};

SOptions ReadOptions(const std::vector<std::string>& words) {
  std::map<std::string, unsigned> values = {
      {"--rounds", 1000}, {"--cameras", 16}, {"--slack", 32}, {"--seed", std::random_device()()}};
  const std::invalid_argument usage("usage: soak [--rounds N] [--cameras N] [--slack KIB] [--seed N]");
  for (size_t i = 0; i < words.size(); i += 2) {
    if (!values.contains(words[i]) || i + 1 == words.size()) throw usage;
    values[words[i]] = std::stoul(words[i + 1]);
  }
  const SOptions options{static_cast<int>(values["--rounds"]), static_cast<int>(values["--cameras"]), values["--seed"],
                         values["--slack"] * kKibibyte};
  if (options.rounds < 1 || options.cameras < 1) throw usage;
  return options;
}

// GLib's complaints end the run, but for one. rtspsrc 1.22 makes it, and carries on unharmed, when its first packet
// arrives while it is being stopped.
void OnGlibMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if (g_str_has_prefix(message, "gst_event_set_seqnum: assertion")) return;
  g_log_default_handler(domain, level, message, nullptr);
  if (level & G_LOG_LEVEL_CRITICAL) Fail(message);
}

class CSoak {
 public:
  explicit CSoak(const SOptions& options) : m_seed(options.seed) {
    std::string rtspPort = "0";
    for (int number = 0; number < options.cameras; ++number) {
      rtspPort = m_stations.emplace_back(number, rtspPort, m_plugin, m_tally).Camera().RtspPort();
    }
    setenv("PV_RTSP_PORT", rtspPort.c_str(), 1);
  }

  // Plays so many more faulty rounds, then a calm one at each camera.
  void Play(int rounds) {
    const int end = m_played + rounds;
    std::atomic<int> next = m_played;
    AtEveryStation([&](CStation& station) {
      for (int number = next++; number < end; number = next++) {
        PlayFaultyRound(station, m_seed, number);
      }
      PlayCalmRound(station);
    });
    m_played = end;
  }

  const STally& Tally() const { return m_tally; }

 private:
  // Meanwhile this thread is the watchdog.
  void AtEveryStation(const std::function<void(CStation&)>& play) {
    std::vector<std::future<void>> players;
    for (CStation& station : m_stations) {
      players.push_back(std::async(std::launch::async, [&] {
        try {
          play(station);
        } catch (const std::exception& error) {
          Fail(station.Activity().round + ": " + error.what());
        }
        station.BeginStep("");
      }));
    }
    for (const std::future<void>& player : players) {
      while (player.wait_for(1s) == std::future_status::timeout) {
        FailIfAnyHangs();
      }
    }
  }

  void FailIfAnyHangs() const {
    for (const CStation& station : m_stations) {
      const CStation::SActivity activity = station.Activity();
      if (!activity.step.empty() && Clock::now() > activity.since + kLongestStep) {
        Fail(activity.round + " hangs " + activity.step);
      }
    }
  }

  const unsigned m_seed;
  const host::CPlugin m_plugin{test::BuildPath("lib/CorvelBasicX.dh")};
  STally m_tally;
  std::list<CStation> m_stations;
  int m_played = 0;
};

void Report(const std::string& label, Clock::time_point start, const SLevels& levels) {
  std::printf("%-8s %8td %8td %12td %12td\n", label.c_str(), (Clock::now() - start) / 1s, levels.threads,
              levels.descriptors, levels.heapBytes);
}

void Report(const STally& tally) {
  std::printf("callbacks, each once: %d succeeded, %d failed, %d cancelled\n", tally.succeeded.load(),
              tally.failed.load(), tally.cancelled.load());
  std::printf("streams: %d, of which %d broke; %d frames, %d alarms\n", tally.streams.load(),
              tally.brokenStreams.load(), tally.frames.load(), tally.alarms.load());
}

// Says what has grown, if anything.
bool EndsLevel(const SLevels& first, const SLevels& last, std::ptrdiff_t slackBytes) {
  const auto within = [](const char* what, std::ptrdiff_t growth, std::ptrdiff_t allowed) {
    std::printf("%s: %+td (at most %+td)%s\n", what, growth, allowed, growth > allowed ? " FAILED" : "");
    return growth <= allowed;
  };
  const bool threads = within("threads", last.threads - first.threads, 0);
  const bool descriptors = within("descriptors", last.descriptors - first.descriptors, 0);
  return within("heap bytes", last.heapBytes - first.heapBytes, slackBytes) && threads && descriptors;
}

bool Run(const SOptions& options) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("%d rounds on %d cameras, seed %u\n", options.rounds, options.cameras, options.seed);
  std::printf("%-8s %8s %8s %12s %12s\n", "rounds", "seconds", "threads", "descriptors", "heap bytes");
  const Clock::time_point start = Clock::now();
  OccupyLowDescriptors();
  g_log_set_always_fatal(G_LOG_LEVEL_ERROR);
  g_log_set_default_handler(OnGlibMessage, nullptr);
  g_thread_pool_set_max_unused_threads(0);  // spare threads would blur the count

  CSoak soak(options);
  soak.Play(0);  // the resident sessions come up undisturbed
  soak.Play(options.rounds / kWarmUpDivisor);
  const SLevels first = SettledLevels();
  Report("warm-up", start, first);

  SLevels last;
  for (int played = 0; played < options.rounds;) {
    const int rounds = std::min(kRoundsPerReport, options.rounds - played);
    soak.Play(rounds);
    played += rounds;
    // On a busy machine a thread can be slow to end. One that never does shows in the figures.
    std::ignore = test::Eventually([&] {
      last = SettledLevels();
      return last.threads <= first.threads && last.descriptors <= first.descriptors;
    });
    Report(std::to_string(played), start, last);
  }
  Report(soak.Tally());
  return EndsLevel(first, last, options.slackBytes);
}

}  // namespace
}  // namespace plenvar::soak

int main(int argc, char** argv) {
  using namespace plenvar::soak;
  try {
    return Run(ReadOptions({argv + 1, argv + argc})) ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "soak: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
