/*
 * Plays the two kinds of round against one station. In a faulty round a dice seeded from the run
 * and the round picks a fault, a session and a series of calls and disruptions, while a background
 * thread breaks the camera and mends it again. The host then deletes what it has in random order,
 * possibly with the fault still on. A calm round runs every operation from the same tables on the
 * resident session and demands that each stream delivers. All calls go through Perform to the
 * host's visit, which keeps track of their callbacks and streams.
 */
#include "tests/soak/rounds.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "tests/soak/visit.h"
#include "tests/support/waiting.h"

namespace plenvar::soak {
namespace {

using namespace std::chrono_literals;
using Duration = std::chrono::microseconds;

constexpr int kFewestSteps = 4;
constexpr int kMostSteps = 24;
// Each step may wait out a time-out, so a round that is this old takes no more.
constexpr auto kLastStepAt = 3s;
constexpr Duration kLongestPause = 200ms;
constexpr Duration kLatestFault = 1s;
constexpr Duration kLongestBriefFault = 1500ms;
// One fault in so many lasts until the host has deleted everything, which must not depend on the camera.
constexpr int kLastingFaultOdds = 6;
// One step in so many cancels, deletes or restarts something.
constexpr int kDisruptionOdds = 4;
// Disruptions aim at ages 0 to 2, the three newest calls or streams.
constexpr int kRecent = 3;

// The source of every choice in a round. It is used from the playing thread alone, so the order of
// the draws, and with it their outcome, doesn't depend on the saboteur's timing.
class CDice {
 public:
  CDice(unsigned seed, int round) {
    // Both numbers go into the seed, so a round draws the same series whichever station plays it
    // and whatever was played before.
    std::seed_seq seeds{seed, static_cast<unsigned>(round)};
    m_engine.seed(seeds);
  }

  int Between(int least, int most) { return std::uniform_int_distribution(least, most)(m_engine); }
  bool OneIn(int odds) { return Between(1, odds) == 1; }

  template <typename List>
  const auto& Pick(const List& list) {
    // The list must not be empty, as the range would then be 0 to -1.
    return list[Between(0, static_cast<int>(std::size(list)) - 1)];
  }

  // Spread evenly over three orders of magnitude, to hit a single request as well as a stream in full flow.
  Duration UpTo(Duration longest) {
    // The exponent is even between -1 and 0, so the share runs from a thousandth to the whole. For
    // 200 ms that is 200 µs to 200 ms, and the middle exponent of -0.5 gives about 6.3 ms.
    const double share = std::pow(1000, std::uniform_real_distribution(-1.0, 0.0)(m_engine));
    return std::chrono::duration_cast<Duration>(longest * share);
  }

 private:
  std::mt19937 m_engine;
};

// ---- What the camera does

struct SFault {
  const char* name;
  std::vector<const char*> begin;  // console commands; with none the whole process is frozen
  // Null for the fault that freezes the process, which is ended by a thaw instead of a command.
  const char* end;
};

const SFault kFaults[] = {
    {"stall", {"stall"}, "recover"},
    {"hang-up", {"hang-up", "drop"}, "recover"},
    {"garbage", {"garbage", "garble"}, "recover"},
    {"restart", {"down"}, "up"},
    {"freeze", {}, nullptr},
};

void SetAlarms(CCameraProcess& camera, const std::string& verb) {
  camera.Command(verb + " dry-contact 0");
  camera.Command(verb + " motion 0");
}

// Lets one fault happen in the background. It is over when this goes.
class CSaboteur {
 public:
  CSaboteur(CCameraProcess& camera, const SFault& fault, CDice& dice) {
    // All draws are made here, before the thread starts, since the dice stays with the caller.
    const Duration delay = dice.UpTo(kLatestFault);
    const Duration length = dice.UpTo(kLongestBriefFault);
    const bool lasting = dice.OneIn(kLastingFaultOdds);
    m_thread = std::jthread([=, &camera, &fault, dismissed = m_dismissal.get_future()] {
      // Also returns early when the saboteur is dismissed. The fault then still begins, but ends
      // at once, because the later waits find the future ready too.
      dismissed.wait_for(delay);
      // Must come before the fault: a frozen camera answers no command, and this would block until
      // a thaw that the same thread has yet to give. For the same reason the alarms are cleared
      // after the recovery.
      SetAlarms(camera, "raise");
      if (fault.begin.empty()) camera.Freeze();
      for (const char* command : fault.begin) {
        camera.Command(command);
      }
      lasting ? dismissed.wait() : static_cast<void>(dismissed.wait_for(length));
      fault.end ? camera.Command(fault.end) : camera.Thaw();
      SetAlarms(camera, "clear");
    });
  }
  // Cuts short whatever wait the thread is in. The jthread is then joined as a member, so whoever
  // destroys the saboteur continues only when the camera has been told to recover and its alarms
  // are cleared.
  ~CSaboteur() { m_dismissal.set_value(); }

 private:
  std::promise<void> m_dismissal;
  std::jthread m_thread;
};

// ---- What the host does

struct SHost {
  CStation& station;
  SSession& session;
  // Empty until the first PTZ operation, for which Perform creates it.
  std::unique_ptr<CBasePtzController> ptz = {};
  CVisit visit = CVisit(station);
};

enum class Target { Handler, Controller, Ptz };

// An operation as data, so that the dice can pick one and the calm round can go through them all.
// The target tells which object has to exist before start may be called.
struct SOperation {
  const char* name;
  Target target;
  CAsyncOp (*start)(SHost&, SResults&, const CCallback&);
};

CProperty OfCamera(const char* name) { return CProperty(name, {{"camera", "0"}}); }

CAsyncOp ConfigureVideo(SHost& host, SResults& results, const CCallback& done, const std::string& codec) {
  const CValueProperty setting(
      CProperty("VideoResourceConfig", {{"camera", "0"}, {"stream", "0"}}),
      {"<VideoResourceStream><Codec>" + codec +
       "</Codec><Resolution>320x240</Resolution><FrameRate>25</FrameRate></VideoResourceStream>"});
  return host.session.controller->setProperties({setting}, results.responses, done);
}

// The call is pasted into the lambda's body and uses its parameters by name: host, out and done.
// It captures nothing, without which it wouldn't convert to the function pointer in SOperation.
#define OPERATION(name, target, call)                                                                             \
  {                                                                                                               \
    name, Target::target, [](SHost& host, [[maybe_unused]] SResults& out, const CCallback& done) { return call; } \
  }

// Each of these leaves its controller in the results, where the visit picks it up after the
// callback. RequireEveryStream finds the streams again by the names given here.
const SOperation kStreamRequests[] = {
    OPERATION("video", Controller, host.session.controller->createVideoStream(out.stream, "0/h264/1", done)),
    OPERATION("MJPEG video", Controller, host.session.controller->createVideoStream(out.stream, "0/mjpeg/0", done)),
    OPERATION("audio", Controller, host.session.controller->createAudioStream(out.stream, "0/g711u", done)),
    OPERATION("dry contact", Controller, host.session.controller->createEventStream(out.stream, 0, done)),
    OPERATION("multi-event", Controller, host.session.controller->createMultiEventStream(out.multiEventStream, done)),
};

// None of these yields a stream. The calm round issues them in this order without waiting for one
// before the next.
const SOperation kCommands[] = {
    OPERATION("testAuthentication", Handler,
              host.session.handler->testAuthentication(host.station.Device().address.c_str(),
                                                       host.station.Device().authentication, done)),
    OPERATION("queryDevice", Handler,
              host.session.handler->queryDevice(host.station.Device().address.c_str(),
                                                host.station.Device().authentication, out.deviceId, done)),
    OPERATION("initializeDevice", Controller, host.session.controller->initializeDevice(done)),
    OPERATION("initializeInput", Controller, host.session.controller->initializeInput(InputClass_Audio, 0, done)),
    OPERATION("queryFeature", Controller, host.session.controller->queryFeature(CtlFunc_Ptz, out.supported, done)),
    OPERATION("getSerialNum", Controller, host.session.controller->getSerialNum(out.serial, done)),
    OPERATION("getProperties", Controller,
              host.session.controller->getProperties(
                  PropReq_ValueAndRange, {OfCamera("CameraName"), OfCamera("VpaBrightness")}, out.responses, done)),
    OPERATION("setProperties", Controller,
              host.session.controller->setProperties({CValueProperty(OfCamera("VpaBrightness"), {"70"})}, out.responses,
                                                     done)),
    OPERATION("configuring video", Controller, ConfigureVideo(host, out, done, "mjpeg")),
    OPERATION("moveAt", Ptz, host.ptz->moveAt(40, -20, 0, done)),
    OPERATION("setPreset", Ptz, host.ptz->setPreset(0, done)),
    OPERATION("selectPreset", Ptz, host.ptz->selectPreset(0, done)),
};

// Does nothing when the host has deleted the object that it is for, or can't get one.
void Perform(SHost& host, const SOperation& operation) {
  // Needs the device controller, so a PTZ operation is skipped when there is neither. If creation
  // gives nothing, the check below skips it as well, and the next PTZ operation tries again.
  if (operation.target == Target::Ptz && !host.ptz && host.session.controller) {
    host.station.BeginStep("creating a PTZ controller");
    COptional<CError> error;
    host.ptz.reset(host.session.controller->createPtzController(0, error));
  }
  const bool possible = operation.target == Target::Handler ? host.session.handler != nullptr
                        : operation.target == Target::Ptz   ? host.ptz != nullptr
                                                            : host.session.controller != nullptr;
  if (!possible) return;
  host.visit.Call(operation.name,
                  [&](SResults& out, const CCallback& done) { return operation.start(host, out, done); });
}

template <typename Object>
void Delete(CStation& station, const char* name, std::unique_ptr<Object>& object) {
  // Announced first, so that the watchdog can name the deletion if it blocks. An empty pointer
  // passes through without effect.
  station.BeginStep(std::string("deleting the ") + name);
  object.reset();
}

void Disrupt(SHost& host, CDice& dice) {
  using Disruption = void (CVisit::*)(size_t);
  constexpr Disruption kDisruptions[] = {&CVisit::Cancel, &CVisit::DeleteStream, &CVisit::RestartStream};
  // The three members share a signature and ignore an age that is out of range, so early in a
  // round a disruption may do nothing.
  const Disruption disruption = dice.Pick(kDisruptions);
  (host.visit.*disruption)(dice.Between(0, kRecent - 1));
}

// In any order: no object may rely on another one outliving it. `own` is empty when the resident session was used.
void Leave(SHost& host, SSession& own, CDice& dice) {
  std::vector<std::function<void()>> steps = {
      [&] { host.visit.DeleteStreams(); },
      [&] { Delete(host.station, "PTZ controller", host.ptz); },
      [&] { Delete(host.station, "device controller", own.controller); },
      [&] { Delete(host.station, "handler", own.handler); },
      [&] { host.visit.CancelAll(); },
  };
  while (!steps.empty()) {
    // Draws one of the remaining steps and removes it once done, so each runs exactly once and any
    // order can come up.
    const auto step = steps.begin() + dice.Between(0, static_cast<int>(steps.size()) - 1);
    (*step)();
    steps.erase(step);
  }
  // The steps may have deleted the objects that calls were made on, yet every call still owes its
  // callback.
  host.visit.AwaitCalls();
  // A call can have completed with a new stream after the random step that deleted the streams.
  // Now that all have completed, this pass finds the rest.
  host.visit.DeleteStreams();
}

// The order matters. Streams can be taken only from completed calls, and the alarms are raised
// after the start so that the event streams have something to deliver. They are cleared again for
// the next round.
void RequireEveryStream(SHost& host) {
  for (const SOperation& request : kStreamRequests) {
    Perform(host, request);
  }
  host.visit.AwaitCalls();
  host.visit.StartStreams();
  SetAlarms(host.station.Camera(), "raise");
  for (const SOperation& request : kStreamRequests) {
    host.visit.RequireDelivery(request.name);
  }
  host.visit.DeleteStreams();
  SetAlarms(host.station.Camera(), "clear");
}

}  // namespace

// Draws in a fixed order: fault, session, the saboteur's times, then the steps. Inserting a draw
// changes all that follow it for the same seed.
void PlayFaultyRound(CStation& station, unsigned seed, int number) {
  CDice dice(seed, number);
  const SFault& fault = dice.Pick(kFaults);
  station.BeginRound("round " + std::to_string(number) + " (" + fault.name + ')');
  station.BeginStep("creating a handler and a controller");
  SSession own = dice.OneIn(2) ? station.Open() : SSession();
  // A reference to one of the two. With the resident session `own` stays empty, so Leave can't
  // delete the resident objects.
  SHost host{station, own.handler ? own : station.Resident()};

  // Lives until the function returns, so a lasting fault is still on while Leave runs. Its
  // destructor then ends the fault and waits for that, which is what the last step announces.
  const CSaboteur saboteur(station.Camera(), fault, dice);
  const Clock::time_point lastStep = Clock::now() + kLastStepAt;
  // Draws the number of steps once, from 4 to 24, and stops early when the time is up.
  for (int steps = dice.Between(kFewestSteps, kMostSteps); steps > 0 && Clock::now() < lastStep; --steps) {
    if (dice.OneIn(kDisruptionOdds)) {
      Disrupt(host, dice);
    } else {
      // With one step in four spent on disruption, stream requests and commands get three in eight
      // each.
      Perform(host, dice.OneIn(2) ? dice.Pick(kStreamRequests) : dice.Pick(kCommands));
    }
    std::this_thread::sleep_for(dice.UpTo(kLongestPause));
    // Takes up streams whose requests have completed by now. Those still under way get their
    // chance after a later step.
    host.visit.StartStreams();
  }
  Leave(host, own, dice);
  station.BeginStep("waiting for the simulator to recover");
}

void PlayCalmRound(CStation& station) {
  station.BeginRound("the calm round");
  // Everything here happens on the resident session, which is opened now if no earlier round did
  // so.
  SHost host{station, station.Resident()};
  for (const SOperation& command : kCommands) {
    Perform(host, command);
  }
  host.visit.AwaitCalls();
  RequireEveryStream(host);
  // Would otherwise live until the function returns, and so beyond the check below.
  Delete(station, "PTZ controller", host.ptz);

  station.BeginStep("waiting for deleted controllers to let go of their cameras");
  if (!test::Eventually([&] { return station.OnlyResidentRemains(); })) {
    Fail(station.Activity().round + ": a camera object outlives all that the host had of it");
  }
}

}  // namespace plenvar::soak
