/*
 * Runs CPtzController against a camera that only writes down what it is told, and checks the
 * commands, the answers and the slot flags that result. A test calls a host operation, the
 * controller's worker passes it to CRecordingCamera, and the answer comes back through a callback,
 * which Do waits for or Collect stores. The camera's answers are set through its public fields,
 * and time comes from a clock that the test moves by hand. The recorded data has no lock, so a
 * test must first let the worker finish, usually with a last Do, before it reads commands or
 * results.
 */
#include "framework/handler/ptz/ptz_controller.h"

#include <future>
#include <map>
#include <set>
#include <thread>

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "framework/camera/slot_store.h"
#include "framework/description/model_list.h"
#include "framework/services/text.h"
#include "tools/dhctl/host/calls.h"

namespace plenvar::test {
namespace {

using namespace brisq_ptz_controller;
using namespace std::chrono_literals;
using brisq_utility::CBrisqCommon;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using Fault = host::CConfigDatabase::Fault;
using Lines = std::vector<std::string>;

// Given to the controller and compared in Answer on each call that passes through it, so a
// controller that sent a fixed number such as 0 would fail.
constexpr int kInput = 3;

const CError kOk = CError::Success();
// What the camera answers for a name in `refused`. Tests expect this same error back, which shows
// that the controller hands on the camera's own answer.
const CError kRefused(kDeviceStatus, kFromDevice, "refused");

CError StateError(const char* text) { return {kAccessFailure, kFromHandler, text}; }

// Notes each command as "name arguments". A test uses it only while the worker is idle or held in `duringCommand`.
class CRecordingCamera : public CBrisqCamera {
 public:
  explicit CRecordingCamera(const boost::shared_ptr<IDeviceContext>& context)
      : CBrisqCamera(context, "camera", boost::make_shared<brisq_utility::CBrisqModelList>(""), "") {}

  // Empties the list as it returns it, so each check sees only the commands since the previous
  // call.
  Lines TakeCommands() { return std::exchange(m_commands, {}); }

  // Read anew on each support query, so a test can change what the camera can do while the
  // controller exists.
  std::set<std::string> supported;
  // Holds the first word of a command, such as "goto", or "position" or "count" for the two kinds
  // of reading. Assigning a new set also ends the earlier refusals.
  std::set<std::string> refused;
  // Runs inside Note, after the command is recorded and before it is answered. It may block, to
  // hold the worker, or throw. Reading the position or a count does not run it.
  CFunction duringCommand;

 private:
  bool IsAbsolutePtzSupported() override { return supported.contains("absolute"); }
  bool IsRelativePtzSupported() override { return supported.contains("relative"); }
  bool IsContinuousPtzSupported() override { return supported.contains("continuous"); }
  bool IsPtzFlipSupported() override { return supported.contains("flip"); }
  bool IsPtzPresetSupported() override { return supported.contains("presets"); }
  bool IsPtzPatternSupported() override { return supported.contains("patterns"); }

  CError GetPtzPosition(int camera, std::string& pan, std::string& tilt, std::string& zoom, std::string& iris,
                        std::string& focus) override {
    // The texts differ in how well they parse: " 120deg" has a leading space and a unit and is
    // read as 120, "-45" is plain, and "abc" gives 0.
    std::tie(pan, tilt, zoom, iris, focus) = std::tuple(" 120deg", "-45", "abc", "4", "5");
    return Answer("position", camera);
  }
  CError GetPtzPresetCount(int camera, CString& value) override { return Count(camera, value, "3"); }
  CError GetPtzPatternCount(int camera, CString& value) override { return Count(camera, value, "2"); }

  CError SetAbsolutePtz(int camera, int a, int b, int c) override { return Note("absolute", camera, a, b, c); }
  CError SetRelativePtz(int camera, int a, int b, int c, int d, int e) override {
    return Note("relative", camera, a, b, c, d, e);
  }
  CError SetContinuousPtz(int camera, int a, int b, int c) override { return Note("continuous", camera, a, b, c); }
  CError SetContinuousPtzFocus(int camera, int speed) override { return Note("focus", camera, speed); }
  CError SetContinuousPtzIris(int camera, int speed) override { return Note("iris", camera, speed); }
  CError SetPtzFlipped(int camera) override { return Note("flip", camera); }
  CError SetLensRefocus(int camera) override { return Note("refocus", camera); }
  CError SetPtzPosition(int camera, const CString& value) override { return Note("coded", camera, value); }
  CError SetPtzPanPos(int camera, const CString& value) override { return Note("pan", camera, value); }
  CError SetPtzTiltPos(int camera, const CString& value) override { return Note("tilt", camera, value); }
  CError SetPtzZoomPos(int camera, const CString& value) override { return Note("zoom", camera, value); }

  CError AddPtzPresetPos(int camera, int slot) override { return Note("add", camera, slot); }
  CError SetPtzPresetPos(int camera, int slot) override { return Note("set", camera, slot); }
  CError CallPtzPresetPos(int camera, int slot) override { return Note("goto", camera, slot); }
  CError ClearPtzPresetPos(int camera, int slot) override { return Note("clear", camera, slot); }
  CError SelectPtzPattern(int camera, int slot) override { return Note("run", camera, slot); }
  CError StartPtzPatternRecord(int camera, int slot) override { return Note("begin", camera, slot); }
  CError StopPtzPatternRecord(int camera, int slot) override { return Note("end", camera, slot); }
  CError CancelPtzPatternRecord(int camera, int slot) override { return Note("cancel", camera, slot); }
  CError ClearPtzPatternRecord(int camera, int slot) override { return Note("erase", camera, slot); }

  CError Answer(const std::string& name, int camera) const {
    EXPECT_EQ(camera, kInput) << name;
    return refused.contains(name) ? kRefused : kOk;
  }

  // Presets and patterns share the name "count", so refusing it makes both counts fail. The value
  // is filled in even then, so a controller that ignored the error would go on with a usable
  // number.
  CError Count(int camera, CString& value, const char* count) const {
    value = count;
    return Answer("count", camera);
  }

  // Joins the name and arguments with spaces: "continuous", 4, -5, 6 becomes "continuous 4 -5 6",
  // and a command without arguments is just its name. The camera number is left out of the text
  // because Answer checks it.
  template <typename... Arguments>
  CError Note(const std::string& name, int camera, const Arguments&... arguments) {
    m_commands.push_back((name + ... + (' ' + brisq_utility::ToText(arguments))));
    if (duringCommand) duringCommand();
    return Answer(name, camera);
  }

  Lines m_commands;
};

class PtzController : public testing::Test {
 protected:
  // Calls a host operation, and waits for its result.
  template <typename Operation, typename... Arguments>
  CError Do(Operation operation, Arguments&&... arguments) {
    // The arguments are passed on as the caller's own variables, so an output such as `slot` is
    // filled in place. Capturing by reference holds because Await does not return before `done`
    // has been called.
    return host::Await([&](const CCallback& done) { (*controller.*operation)(arguments..., done); });
  }

  // The slot, or -1.
  int AddPreset() {
    int slot = -1;
    // An error converts to true. The slot alone would not tell success from failure, since a
    // refused add can still have written a slot number.
    return Do(&CPtzController::addPreset, slot) ? -1 : slot;
  }

  // Reads the flag from the device's database without asking the controller, so a test can see
  // what state an operation left behind, even after an error.
  int Flag(CBrisqCommon::Kind kind, int slot) {
    char flag = 0;
    device.database->InputProxy(device.address, InputClass_Video, kInput)
        ->getScalar(CBrisqCommon::FlagKey(kind, slot).c_str(), flag);
    return flag;
  }

  // Keeps the worker inside a first move until `release` is set.
  void HoldWorker() {
    // May be called once per test, because `release` gives out its future only once.
    std::promise<void> entered;
    const std::future<void> isInside = entered.get_future();
    // A promise cannot be copied, so it sits behind a shared pointer to let the lambda be copied
    // into `duringCommand`. The future was taken before the move and stays tied to it.
    camera->duringCommand = [entered = std::make_shared<std::promise<void>>(std::move(entered)),
                             released = release.get_future().share()]() mutable {
      // Moving the pointer out leaves it null, so only the first command reports its entry; a
      // second set_value would throw. Later commands pass the wait at once when `release` has been
      // set.
      if (const auto first = std::move(entered)) first->set_value();
      released.wait();
    };
    controller->moveAt(1, 0, 0, {});
    // On return the worker is known to be inside the camera, so whatever the test queues next
    // stays waiting until the release.
    isInside.wait();
  }

  // Appends without a lock. This holds as long as callbacks do not overlap and the test reads
  // `results` only after they have run.
  CCallback Collect() {
    return [this](const CError& result) { results.push_back(result); };
  }

  const host::SDevice device{.address = "camera"};
  const boost::shared_ptr<IDeviceContext> context = boost::make_shared<host::CDeviceContext>(device);
  const boost::shared_ptr<CRecordingCamera> camera = boost::make_shared<CRecordingCamera>(context);
  std::promise<void> release;
  std::vector<CError> results;

  // Milliseconds, and it stands still unless a test adds to it.
  std::uint64_t now = 1'000'000;
  std::vector<std::chrono::milliseconds> sleeps;
  // Declared last so that it is destroyed first: its worker and clock use the camera, `now` and
  // `sleeps`, which must outlive it. Sleeping only records the time asked for, so no test really
  // waits.
  std::unique_ptr<CPtzController> controller = std::make_unique<CPtzController>(
      context, kInput, "camera", camera, 0,
      SRecordingClock{[this] { return now; }, [this](std::chrono::milliseconds time) { sleeps.push_back(time); }});
};

TEST_F(PtzController, AnswersQueriesFromWhatTheCameraSupportsNow) {
  // `movements` are the values for which queryMovement says yes, while `movementSet` is what
  // queryAxisMovement reports, and one is not the sum of the other. With "relative" and
  // "patterns", only 4 is supported but the set is 12.
  const struct {
    std::set<std::string> camera;
    std::set<int> movements;
    int movementSet;
    std::set<int> features;
  } cases[] = {
      {{}, {}, 0, {}},
      {{"absolute", "relative", "presets"}, {1, 2, 4}, 3, {0}},
      {{"relative", "patterns"}, {4}, 12, {1}},
      {{"continuous"}, {8}, 12, {}},
      {{"flip"}, {16}, 0, {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::PrintToString(each.camera));
    camera->supported = each.camera;
    // Runs one past the valid axes 0 to 2 at both ends. An unknown axis is no error: it is
    // answered with kOk and "not supported".
    for (int axis = -1; axis <= 3; ++axis) {
      const bool isAxis = axis >= 0 && axis <= 2;
      for (int movement = -1; movement <= 32; ++movement) {
        // Starts as true, so a query that wrote nothing would fail wherever false is expected.
        bool supported = true;
        EXPECT_FALSE(
            controller->queryMovement(PtzAxis(axis), PtzMovement(movement), supported, Collect()).isCancelable());
        EXPECT_EQ(supported, isAxis && each.movements.contains(movement)) << axis << ' ' << movement;
      }
      PtzMovement movements = PtzMovement_Flip;
      controller->queryAxisMovement(PtzAxis(axis), movements, Collect());
      EXPECT_EQ(movements, isAxis ? each.movementSet : 0) << axis;
    }
    for (int feature = 0; feature <= 2; ++feature) {
      bool supported = true;
      controller->queryFeature(PtzFeature(feature), supported, Collect());
      EXPECT_EQ(supported, each.features.contains(feature)) << feature;
    }
  }
  // Per case, each of 5 axes makes 34 movement queries (-1 to 32) and one for the set, and 3
  // feature queries follow: 5 * 35 + 3 = 178, or 890 for the 5 cases. Nothing waits here, so the
  // queries must have answered before they returned.
  EXPECT_EQ(results.size(), std::size(cases) * (5 * 35 + 3));
  EXPECT_THAT(results, Each(kOk));
}

TEST_F(PtzController, HasNoMenu) {
  // The key is also the name quoted in the error text, so each operation must report itself and
  // not another one.
  const std::map<std::string, CAsyncOp (CPtzController::*)(const CCallback&)> operations = {
      {"EnterMenu", &CPtzController::EnterMenu},   {"ExitMenu", &CPtzController::ExitMenu},
      {"MenuSelect", &CPtzController::MenuSelect}, {"MenuUp", &CPtzController::MenuUp},
      {"MenuDown", &CPtzController::MenuDown},     {"MenuLeft", &CPtzController::MenuLeft},
      {"MenuRight", &CPtzController::MenuRight}};
  for (const auto& [name, operation] : operations) {
    EXPECT_EQ(Do(operation), CError(kNotSupported, kFromHandler, "\"" + name + "\" is not supported"));
  }
}

TEST_F(PtzController, PassesEachMoveToTheCameraAndItsAnswerBack) {
  // The key is the exact text the camera should record. In moveBy, arguments 4 and 5 do not reach
  // the camera and the last two change places: 1 to 7 arrives as "1 2 3 7 6".
  const std::map<std::string, boost::function<CError()>> moves = {
      {"absolute 1 2 3", [&] { return Do(&CPtzController::moveTo, 1, 2, 3); }},
      {"coded pan=1", [&] { return Do(&CPtzController::moveToCodedPosition, CString("pan=1")); }},
      {"pan 7", [&] { return Do(&CPtzController::moveAxisTo, PtzAxis_Pan, 7); }},
      {"tilt 8", [&] { return Do(&CPtzController::moveAxisTo, PtzAxis_Tilt, 8); }},
      {"zoom -10", [&] { return Do(&CPtzController::moveAxisTo, PtzAxis_Zoom, -10); }},
      {"relative 1 2 3 7 6", [&] { return Do(&CPtzController::moveBy, 1, 2, 3, 4, 5, 6, 7); }},
      {"continuous 4 -5 6", [&] { return Do(&CPtzController::moveAt, 4, -5, 6); }},
      {"focus 9", [&] { return Do(&CPtzController::moveFocusAt, 9); }},
      {"iris -9", [&] { return Do(&CPtzController::moveIrisAt, -9); }},
      {"flip", [&] { return Do(&CPtzController::moveToFlipped); }},
      {"refocus", [&] { return Do(&CPtzController::LensRefocus); }},
  };
  for (const auto& [command, move] : moves) {
    EXPECT_EQ(move(), kOk) << command;
    // Takes the first word, "relative" from "relative 1 2 3 7 6"; without a space find gives npos
    // and the whole of "flip" is taken. The refusal left from the previous round does no harm, as
    // no two moves share a name.
    camera->refused = {command.substr(0, command.find(' '))};
    EXPECT_EQ(move(), kRefused) << command;
    EXPECT_THAT(camera->TakeCommands(), ElementsAre(command, command));
  }

  // An axis without a command of its own is refused before the camera is called.
  EXPECT_EQ(Do(&CPtzController::moveAxisTo, PtzAxis(3), 1),
            CError(kNotSupported, kFromUnspecified, "Not supported feature"));
  EXPECT_THAT(camera->TakeCommands(), IsEmpty());
}

TEST_F(PtzController, ReadsThePositionOrLeavesTheHostsVariablesAlone) {
  int pan = 9, tilt = 9, zoom = 9;
  CString coded = "old";
  camera->refused = {"position"};
  const CError noAccess(kAccessFailure, kFromUnspecified, "Could not access device");
  EXPECT_EQ(Do(&CPtzController::getPosition, pan, tilt, zoom), noAccess);
  EXPECT_EQ(Do(&CPtzController::getAxisPosition, PtzAxis_Pan, pan), noAccess);
  EXPECT_EQ(Do(&CPtzController::getCodedPosition, coded), noAccess);
  // A failed read must not write to any of the outputs, not even with zeros.
  EXPECT_EQ(std::tie(pan, tilt, zoom, coded), std::tuple(9, 9, 9, CString("old")));

  camera->refused = {};
  EXPECT_EQ(Do(&CPtzController::getPosition, pan, tilt, zoom), kOk);
  EXPECT_EQ(std::tie(pan, tilt, zoom), std::tuple(120, -45, 0));
  // The coded form carries the camera's texts unchanged, "abc" and the leading space included, and
  // is the only one to show iris and focus.
  EXPECT_EQ(Do(&CPtzController::getCodedPosition, coded), kOk);
  EXPECT_EQ(coded, "pan= 120deg&tilt=-45&zoom=abc&iris=4&focus=5");
  // Unlike moveAxisTo, reading an unknown axis such as 5 or -1 succeeds and gives 0. `position`
  // starts at 9 to prove that the 0 was written.
  for (const auto& [axis, expected] : {std::pair(0, 120), {1, -45}, {2, 0}, {5, 0}, {-1, 0}}) {
    int position = 9;
    EXPECT_EQ(Do(&CPtzController::getAxisPosition, PtzAxis(axis), position), kOk);
    EXPECT_EQ(position, expected) << "axis " << axis;
  }
}

TEST_F(PtzController, RunsCommandsInOrderExceptThoseCancelled) {
  HoldWorker();
  controller->moveAt(2, 0, 0, Collect());
  const CAsyncOp third = controller->moveAt(3, 0, 0, Collect());
  {
    // Destroyed at the end of this block while the worker is still held, so the command can be
    // right only if the controller kept its own copy of the text.
    const CString gone = "a text that the host has freed when the worker gets to it";
    controller->moveToCodedPosition(gone, Collect());
  }
  third.cancel();
  release.set_value();

  // Serves as a barrier: it is queued last, so once it is answered the earlier commands and their
  // callbacks are done and the lists can be read.
  EXPECT_EQ(Do(&CPtzController::moveAt, 0, 0, 0), kOk);
  // The cancelled move comes first although move 2 was queued before it, because cancelling is
  // answered while the worker is still held.
  EXPECT_THAT(results, ElementsAre(CError(kCanceled, kFromHandler, "Operation Canceled from application"), kOk, kOk));
  EXPECT_THAT(camera->TakeCommands(), ElementsAre("continuous 1 0 0", "continuous 2 0 0",
                                                  testing::StartsWith("coded a text"), "continuous 0 0 0"));
}

TEST_F(PtzController, MayBeDeletedFromACallbackAndThenCancelsWhatWaits) {
  HoldWorker();
  std::promise<void> deleted;
  // The reset runs inside the controller's own callback, so destruction must not wait for that
  // callback to end. `deleted` is set after it, by which time the three waiting moves must have
  // been answered.
  controller->moveAt(2, 0, 0, [&](const CError&) {
    controller.reset();
    deleted.set_value();
  });
  for (int i = 0; i < 3; ++i) {
    controller->moveAt(3, 0, 0, Collect());
  }
  const std::future<void> isDeleted = deleted.get_future();
  release.set_value();
  isDeleted.wait();

  const CError destroyed(kCanceled, kFromHandler, "Operation Canceled due to object destroy");
  EXPECT_THAT(results, ElementsAre(destroyed, destroyed, destroyed));
  EXPECT_THAT(camera->TakeCommands(), ElementsAre("continuous 1 0 0", "continuous 2 0 0"));
}

TEST_F(PtzController, OutlivesACameraThatThrows) {
  // The exception must not end the worker or leave the host without an answer. Its own text,
  // "broken", is replaced by a general one.
  camera->duringCommand = [] { throw std::runtime_error("broken"); };
  const CError problem(kFailed, kFromUnspecified, "Operation resulted in a problem");
  EXPECT_EQ(Do(&CPtzController::moveAt, 1, 0, 0), problem);
  EXPECT_EQ(Do(&CPtzController::moveToFlipped), problem);
  camera->duringCommand = {};
  EXPECT_EQ(Do(&CPtzController::moveAt, 0, 0, 0), kOk);
}

TEST_F(PtzController, LetsADerivedControllerReplaceABody) {
  class CDerived : public CPtzController {
   public:
    using CPtzController::CPtzController;
    // Needed in a derived class: the worker calls virtual bodies, and once this destructor is over
    // the derived part is gone, so the base destructor would stop the worker too late.
    ~CDerived() override { StopWorker(); }

   private:
    void LensRefocusSync(const CCallback& callback, const CAuthentication& login) override {
      // Returns the user name as the error text, which lets the test see that the device's login
      // reached the body.
      Call(callback, StateError(login.getUsername()));
    }
  };
  const host::SDevice guarded{.address = "camera", .authentication = {"guard", "secret", nullptr, nullptr}};
  controller = std::make_unique<CDerived>(boost::make_shared<host::CDeviceContext>(guarded), kInput, "", camera, 0);

  EXPECT_EQ(Do(&CPtzController::LensRefocus), StateError("guard"));
  EXPECT_THAT(camera->TakeCommands(), IsEmpty());
}

TEST_F(PtzController, TakesCommandsFromManyThreadsAtOnce) {
  constexpr int kThreads = 4, kEach = 50;
  {
    // The threads join at the end of this block, so all 200 moves are queued before the last Do,
    // which then waits for them to drain.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        for (int speed = 0; speed < kEach; ++speed) {
          controller->moveFocusAt(speed, Collect());
        }
      });
    }
  }
  EXPECT_EQ(Do(&CPtzController::moveFocusAt, 0), kOk);
  // The order among threads is open, so only the number of answers and their success are compared:
  // 4 * 50 times kOk.
  EXPECT_EQ(results, std::vector(static_cast<size_t>(kThreads) * kEach, kOk));
}

using PtzSlots = PtzController;

TEST_F(PtzSlots, PresetsTakeTheLowestFreeSlotUntilNoneIsLeft) {
  // The camera reports 3 presets, so the slots are 0 to 2 and a fourth add finds none free,
  // without sending a command.
  EXPECT_THAT((std::vector{AddPreset(), AddPreset(), AddPreset()}), ElementsAre(0, 1, 2));
  int slot = -1;
  EXPECT_EQ(Do(&CPtzController::addPreset, slot), CError(kNoFreeSlot, kFromHandler, "No available slots"));

  EXPECT_EQ(Do(&CPtzController::setPreset, 2), kOk);
  EXPECT_EQ(Do(&CPtzController::selectPreset, 1), kOk);
  EXPECT_EQ(Do(&CPtzController::clearPreset, 1), kOk);
  EXPECT_EQ(AddPreset(), 1);
  EXPECT_THAT(camera->TakeCommands(), ElementsAre("add 0", "add 1", "add 2", "set 2", "goto 1", "clear 1", "add 1"));
}

TEST_F(PtzSlots, ASlotThatHoldsNothingNeverReachesTheCamera) {
  ASSERT_EQ(AddPreset(), 0);
  ASSERT_EQ(Do(&CPtzController::clearPreset, 0), kOk);
  // Drops the add and clear made for the setup, so the final check covers only the calls that must
  // be stopped.
  camera->TakeCommands();

  EXPECT_EQ(Do(&CPtzController::setPreset, 0), StateError("Preset is not added"));
  EXPECT_EQ(Do(&CPtzController::selectPreset, 0), StateError("Preset is not set properly"));
  // Slot 0 was added and then cleared, slot 1 was never used, and the two get different errors.
  EXPECT_EQ(Do(&CPtzController::clearPreset, 0), StateError("Index has already been deleted"));
  EXPECT_EQ(Do(&CPtzController::clearPreset, 1), StateError("Index not present for deletion"));
  EXPECT_EQ(Do(&CPtzController::selectPattern, 0), StateError("Pattern in not set properly"));
  EXPECT_EQ(Do(&CPtzController::endPatternRecord), StateError("Invalid state of access"));
  EXPECT_EQ(Do(&CPtzController::cancelPatternRecord), StateError("Invalid state of access"));
  EXPECT_THAT(camera->TakeCommands(), IsEmpty());
}

TEST_F(PtzSlots, ASlotOutOfRangeOrAnUnknownCountStopsEveryOperation) {
  const struct {
    CAsyncOp (CPtzController::*operation)(int, const CCallback&);
    std::string kind;
    int count;
  } cases[] = {
      {&CPtzController::setPreset, "preset", 3},           {&CPtzController::selectPreset, "preset", 3},
      {&CPtzController::clearPreset, "preset", 3},         {&CPtzController::selectPattern, "pattern", 2},
      {&CPtzController::beginPatternRecord, "pattern", 2}, {&CPtzController::clearPattern, "pattern", 2},
  };
  for (const auto& [operation, kind, count] : cases) {
    camera->refused = {};
    // The nearest values outside the range on either side. For presets, slot 3 gives "preset
    // position 3 is out of range [0 ~ 3]".
    for (const int slot : {-1, count}) {
      const std::string text =
          kind + " position " + std::to_string(slot) + " is out of range [0 ~ " + std::to_string(count) + "]";
      EXPECT_EQ(Do(operation, slot), CError(kOutOfRange, kFromHandler, text));
    }
    // Slot 0 would be in range, so the error can only come from the count that the camera would
    // not give.
    camera->refused = {"count"};
    EXPECT_EQ(Do(operation, 0), kRefused);
  }
  int slot = -1;
  EXPECT_EQ(Do(&CPtzController::addPreset, slot), kRefused);
  EXPECT_EQ(Flag(CBrisqCommon::kPreset, 0), CBrisqCommon::kFree);
  EXPECT_THAT(camera->TakeCommands(), IsEmpty());
}

TEST_F(PtzSlots, WhatARefusalLeavesOfAPreset) {
  camera->refused = {"add"};
  int slot = -1;
  EXPECT_EQ(Do(&CPtzController::addPreset, slot), kRefused);
  // The chosen slot is written before the camera answers, so the output may change although the
  // add fails. The flag stays free, and the next add takes slot 0 again.
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(Flag(CBrisqCommon::kPreset, 0), CBrisqCommon::kFree);

  camera->refused = {"set", "goto", "clear"};
  ASSERT_EQ(AddPreset(), 0);
  EXPECT_EQ(Do(&CPtzController::setPreset, 0), kRefused);
  EXPECT_EQ(Do(&CPtzController::selectPreset, 0), kRefused);
  // A refused set or goto does not free the slot, whereas the refused clear below does free it.
  EXPECT_EQ(Flag(CBrisqCommon::kPreset, 0), CBrisqCommon::kSet);
  EXPECT_EQ(Do(&CPtzController::clearPreset, 0), kRefused);
  EXPECT_EQ(Flag(CBrisqCommon::kPreset, 0), CBrisqCommon::kFree);
}

TEST_F(PtzSlots, WhatARefusalLeavesOfAPattern) {
  camera->refused = {"begin"};
  EXPECT_EQ(Do(&CPtzController::beginPatternRecord, 1), kRefused);
  EXPECT_EQ(Flag(CBrisqCommon::kPattern, 1), CBrisqCommon::kFree);
  // A refused begin starts no recording, so there is nothing to end.
  EXPECT_EQ(Do(&CPtzController::endPatternRecord), StateError("Invalid state of access"));

  camera->refused = {};
  ASSERT_EQ(Do(&CPtzController::beginPatternRecord, 1), kOk);
  camera->refused = {"count"};  // the recording goes on
  // Stopped at the count, before any cancel reaches the camera. The recording is kept, as the "end
  // 1" sent next shows.
  EXPECT_EQ(Do(&CPtzController::cancelPatternRecord), kRefused);
  camera->refused = {"end", "run", "erase"};  // it is over, whatever the camera says
  EXPECT_EQ(Do(&CPtzController::endPatternRecord), kRefused);
  EXPECT_EQ(Do(&CPtzController::endPatternRecord), StateError("Invalid state of access"));
  EXPECT_EQ(Do(&CPtzController::selectPattern, 1), kRefused);
  EXPECT_EQ(Do(&CPtzController::clearPattern, 1), kRefused);
  // Here a refused clear keeps the slot in use, the opposite of what clearPreset does, so clearing
  // can be tried again.
  EXPECT_EQ(Flag(CBrisqCommon::kPattern, 1), CBrisqCommon::kAdded);

  camera->refused = {};
  EXPECT_EQ(Do(&CPtzController::clearPattern, 1), kOk);
  // This third "erase 1" still goes to the camera, and only then is the slot reported as deleted.
  // clearPreset stops such a call earlier.
  EXPECT_EQ(Do(&CPtzController::clearPattern, 1), StateError("Index has already been deleted"));
  EXPECT_THAT(camera->TakeCommands(),
              ElementsAre("begin 1", "begin 1", "end 1", "run 1", "erase 1", "erase 1", "erase 1"));
}

TEST_F(PtzSlots, AFailingDatabaseIsReportedAndARecordingCanStillBeEnded) {
  device.database->SetFault(Fault::NoProxy);
  EXPECT_EQ(Do(&CPtzController::selectPattern, 0), StateError("cannot access configuration DB proxy."));
  device.database->SetFault(Fault::ReadsFail);
  const CError unreadable = Do(&CPtzController::selectPattern, 0);
  EXPECT_TRUE(unreadable);
  // A failed read must not look like an empty slot, or the host would take a database problem for
  // a missing pattern.
  EXPECT_NE(unreadable, StateError("Pattern in not set properly"));

  device.database->SetFault(Fault::WritesFail);
  // Without a stored flag the preset is not added, and the list below shows that no "add" went
  // out. A begin, however, has reached the camera when its write fails, so the recording must be
  // remembered and can be ended.
  EXPECT_EQ(AddPreset(), -1);
  EXPECT_TRUE(Do(&CPtzController::beginPatternRecord, 0));
  EXPECT_EQ(Do(&CPtzController::endPatternRecord), kOk);
  EXPECT_THAT(camera->TakeCommands(), ElementsAre("begin 0", "end 0"));
}

TEST_F(PtzSlots, ARecordingLastsAtLeastThreeSeconds) {
  using Sleeps = decltype(sleeps);
  // Elapsed time and the sleep expected before the command: after 1000 ms the remaining 2000 ms
  // are slept, and from 3000 ms on nothing. With -1 the unsigned clock goes back by 1 ms, which
  // must not cause a sleep.
  const std::pair<int, Sleeps> cases[] = {{0, {3000ms}}, {1000, {2000ms}}, {2999, {1ms}}, {3000, {}}, {-1, {}}};
  for (const auto finish : {&CPtzController::endPatternRecord, &CPtzController::cancelPatternRecord}) {
    for (const auto& [elapsed, expected] : cases) {
      ASSERT_EQ(Do(&CPtzController::beginPatternRecord, 0), kOk);
      now += elapsed;
      Sleeps beforeTheCommand;
      // Taking the sleeps while the camera is being called proves that the wait came before the
      // command, and empties the list for the next case.
      camera->duringCommand = [&] { beforeTheCommand = std::exchange(sleeps, {}); };
      EXPECT_EQ(Do(finish), kOk);
      EXPECT_EQ(beforeTheCommand, expected) << elapsed << " ms after the start";
      // The lambda refers to a local of this round, so it must be gone before the next begin calls
      // the camera.
      camera->duringCommand = {};
    }
  }
}

TEST_F(PtzSlots, ASecondBeginReplacesTheFirst) {
  ASSERT_EQ(Do(&CPtzController::beginPatternRecord, 0), kOk);
  now += 5000;
  ASSERT_EQ(Do(&CPtzController::beginPatternRecord, 1), kOk);
  EXPECT_EQ(Do(&CPtzController::cancelPatternRecord), kOk);
  // 5000 ms have passed since the first begin but none since the second, so the full 3000 ms shows
  // that time counts from the second. Slot 0 gets no end or cancel of its own.
  EXPECT_THAT(sleeps, ElementsAre(3000ms));
  EXPECT_THAT(camera->TakeCommands(), ElementsAre("begin 0", "begin 1", "cancel 1"));
}

}  // namespace
}  // namespace plenvar::test
