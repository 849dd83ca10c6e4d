// bench [PART...]: runs the measuring programs in turn, and prints their medians beside the targets.
// A missed target shows in the table. The exit status only tells whether everything could be measured.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <thread>

#include "bench/rig.h"
#include "platform/handlerapi/printf.h"

namespace plenvar::bench {
namespace {

// For all parts together. The table is printed at the very end, so a run that exceeds this prints
// none.
constexpr auto kRunLimit = 15min;
constexpr int kMedian = 50;

constexpr double kVideoRatio = 1.1;
constexpr double kRequestRatio = 1.25;
constexpr double kCacheSpeedUp = 100;
// In seconds, and added to the reference, where the ratios above are multiplied with it.
constexpr double kAlarmSurcharge = 0.002;
constexpr double kIdleBytes = 1 << 20;

struct SUnit {
  const char* name;
  double size;

  std::string Show(double value) const { return Printf("%.2f %s", value / size, name); }
};

constexpr SUnit kMilliseconds{"ms", 1e-3};
constexpr SUnit kMicroseconds{"us", 1e-6};
constexpr SUnit kMillisecondsPerSecond{"ms/s", 1e-3};
constexpr SUnit kMebibytes{"MiB", 1 << 20};

// By the names that the programs report them under.
class CSamples {
 public:
  void Collect(const Words& command) {
    CChild program(command);
    // Reads to the end of the output before it waits for the exit. The other way round, a child
    // with much to say could block on a full socket while we wait for it.
    for (std::string line; !(line = program.ReadLine()).empty();) {
      const std::size_t space = line.find(' ');
      m_samples[line.substr(0, space)].push_back(std::stod(line.substr(space)));
    }
    Require(program.Succeeds(), command[0] + ' ' + command[1] + " failed, or ran out of time");
  }

  // A figure that no program reported makes at() throw, so a name that differs from the one given
  // to Report fails the run and doesn't leave a gap in the table.
  double Median(const std::string& figure) const { return Percentile(m_samples.at(figure), kMedian); }
  double Sum(const std::string& figure) const {
    return std::reduce(m_samples.at(figure).begin(), m_samples.at(figure).end());
  }

 private:
  std::map<std::string, std::vector<double>> m_samples;
};

std::string Line(const std::string& work, const std::string& measured, const std::string& reference,
                 const std::string& ratio, const std::string& target, const char* holds) {
  return Printf("%-44s %12s %12s %8s  %-18s %s\n", work.c_str(), measured.c_str(), reference.c_str(), ratio.c_str(),
                target.c_str(), holds);
}

const char* Verdict(bool holds) { return holds ? "yes" : "NO"; }

// The verdict comes from the caller, who compares unrounded values. With a limit of 1.1, a ratio
// of 1.1004 prints as "1.100" and still says "NO".
std::string Row(const std::string& work, SUnit unit, double measured, double reference, const std::string& target,
                bool holds) {
  return Line(work, unit.Show(measured), unit.Show(reference), Printf("%.3f", measured / reference), target,
              Verdict(holds));
}

std::string RatioRow(const CSamples& samples, const std::string& work, const std::string& figure, SUnit unit,
                     double limit) {
  const double measured = samples.Median(figure + ".plugin");
  const double reference = samples.Median(figure + ".reference");
  return Row(work, unit, measured, reference, Printf("at most %g", limit), measured <= limit * reference);
}

// Of all rounds together, since a median would hide a rare loss.
std::string LossRow(const CSamples& samples, const std::string& things) {
  // Lost over sent, for one side. Five rounds of 64 cameras with 40 alarms each make 12800 sent,
  // so three lost ones show as "3/12800". The reference's losses are shown, but only the plug-in's
  // decide the verdict.
  const auto count = [&](const char* side) {
    return Printf("%.0f/%.0f", samples.Sum(things + "-lost." + side), samples.Sum(things + "-sent." + side));
  };
  return Line("  " + things + " lost", count("plugin"), count("reference"), "", "none",
              Verdict(samples.Sum(things + "-lost.plugin") == 0));
}

std::string FirstFrameRows(const CSamples& samples) {
  return RatioRow(samples, "first H.264 frame", "first-frame", kMilliseconds, kVideoRatio);
}

std::string StreamRows(const CSamples& samples) {
  return RatioRow(samples, "32 streams: processor time", "streams-processor", kMillisecondsPerSecond, kVideoRatio) +
         RatioRow(samples, "  memory that they add", "streams-memory", kMebibytes, kVideoRatio) +
         RatioRow(samples, "  memory of the whole process", "process-memory", kMebibytes, kVideoRatio) +
         LossRow(samples, "frames");
}

std::string RequestRows(const CSamples& samples) {
  // Against the quicker of the two uncached reads.
  const double cached = samples.Median("cached-basic.plugin");
  // Both figures are for one property, since bench_requests divides by the size of the batch. With
  // 300 us uncached and 2 us cached the ratio is "1/150", and the target holds because 2 * 100 is
  // at most 300.
  const double uncached = samples.Median("read-basic.plugin");
  return RatioRow(samples, "uncached property read: Digest", "read-digest", kMicroseconds, kRequestRatio) +
         RatioRow(samples, "  Basic", "read-basic", kMicroseconds, kRequestRatio) +
         RatioRow(samples, "PTZ move: Digest", "move-digest", kMicroseconds, kRequestRatio) +
         RatioRow(samples, "  Basic", "move-basic", kMicroseconds, kRequestRatio) +
         Line("cached read, each of 100, against uncached", kMicroseconds.Show(cached), kMicroseconds.Show(uncached),
              Printf("1/%.0f", uncached / cached), Printf("at most 1/%g", kCacheSpeedUp),
              Verdict(cached * kCacheSpeedUp <= uncached));
}

std::string AlarmRows(const CSamples& samples) {
  // Each run of bench_events reports one 99th percentile, so this is the median of those of the
  // rounds. A reference of 1.5 ms allows the plug-in 3.5 ms.
  const double measured = samples.Median("alarm-delay.plugin");
  const double reference = samples.Median("alarm-delay.reference");
  return Row("alarms of 64 cameras: 99th percentile", kMilliseconds, measured, reference,
             Printf("at most %g ms more", kAlarmSurcharge / kMilliseconds.size),
             measured <= reference + kAlarmSurcharge) +
         LossRow(samples, "alarms");
}

std::string IdleRows(const CSamples& samples) {
  const auto row = [&](const char* work, const std::string& figure, SUnit unit) {
    // These figures end in the number of cameras and not in a side. The run with 16 fills the
    // reference column, so the target says that a camera mustn't cost more among many than among
    // few.
    const double many = samples.Median(figure + ".256");
    const double few = samples.Median(figure + ".16");
    return Row(work, unit, many, few, "at most 1", many <= few);
  };
  const double memory = samples.Median("idle-memory.256");
  return row("each of 256 idle cameras, against 16: time", "idle-processor", kMillisecondsPerSecond) +
         row("  memory", "idle-memory", kMebibytes) +
         Line("  memory", kMebibytes.Show(memory), "", "", Printf("at most %g MiB", kIdleBytes / kMebibytes.size),
              Verdict(memory <= kIdleBytes));
}

struct SPart {
  std::string name;
  int rounds;
  // They run in turn within a round, so the plug-in and its reference alternate, and a slow change
  // in the machine's load touches both.
  std::vector<Words> commands;  // of one round
  // May only ask for figures that the part's own commands report.
  std::string (*rows)(const CSamples&);
};

void Run(const Words& chosen) {
  std::vector<SPart> parts = {
      {"first-frame", 1, {{"bench_video", "first-frame"}}, FirstFrameRows},
      {"streams", 5, {{"bench_video", "streams", "plugin"}, {"bench_video", "streams", "reference"}}, StreamRows},
      {"requests", 1, {{"bench_requests", "digest"}, {"bench_requests", "basic"}}, RequestRows},
      {"alarms", 5, {{"bench_events", "alarms", "plugin"}, {"bench_events", "alarms", "reference"}}, AlarmRows},
      {"idle", 3, {{"bench_events", "idle", "256"}, {"bench_events", "idle", "16"}}, IdleRows},
  };
  if (!chosen.empty()) {
    std::erase_if(parts, [&](const SPart& part) { return std::count(chosen.begin(), chosen.end(), part.name) == 0; });
    // Fewer parts than names means that a name is unknown or was given twice. The parts keep the
    // order above, whatever the order of the arguments.
    Require(parts.size() == chosen.size(), "the parts are first-frame, streams, requests, alarms and idle");
  }

  // Read before the first program starts, so that the benchmark's own load isn't in it. It stays 0
  // if it can't be read.
  double load = 0;
  getloadavg(&load, 1);
  std::string table = Line("work", "plug-in", "reference", "ratio", "target", "holds");
  for (const SPart& part : parts) {
    // Progress goes to standard error, which leaves the table alone on standard output.
    std::fprintf(stderr, "Measuring: %s\n", part.name.c_str());
    // New for each part, and shared by its rounds, whose samples add up under the same names.
    CSamples samples;
    for (int round = 0; round < part.rounds; ++round) {
      for (const Words& command : part.commands) {
        samples.Collect(command);
      }
    }
    table += part.rows(samples);
  }
  std::printf("%s\nMedians, on %u processors with a load of %.2f at the start.\n", table.c_str(),
              std::thread::hardware_concurrency(), load);
}

}  // namespace
}  // namespace plenvar::bench

int main(int argc, char** argv) {
  using namespace plenvar::bench;
  return RunProgram(argc, argv, kRunLimit, Run);
}
