#include <cstdlib>

#include <gmock/gmock.h>

#include "tests/plugin/loaded_plugin.h"
#include "tests/support/event_listener.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using camsim::IoAlert;
using testing::ElementsAre;

// The ids of the fixed camera's first dry contact and of its video input.
constexpr int kPort = 3;
constexpr int kVideoInput = 1;

std::unique_ptr<CEventListener> Listen(IDeviceController& controller) {
  IStreamController* stream = nullptr;
  if (CError error = host::Await([&](const CCallback& done) { controller.createEventStream(stream, 0, done); })) {
    throw error;
  }
  return std::make_unique<CEventListener>(stream);
}

// A handler is attached a moment after its stream is made, so this repeats the alert until it has been heard.
void ExpectToHear(CHostedCamera& camera, CEventListener& listener) {
  ASSERT_TRUE(Eventually([&] {
    camera.SetDryContact(kPort, false);
    return !listener.Unread().empty();
  }));
  camera.SendAlerts({IoAlert(kPort, "active"), IoAlert(kPort, "inactive")});
  EXPECT_THAT(listener.Next(3), ElementsAre("inactive", "active", "inactive"));
}

TEST(Alarms, ReachTheHostOverOneConnectionAndFallBackToLowBySilence) {
  CHostedCamera camera("fixed", {.tls = true});
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  IEventStreamController* stream = nullptr;
  ASSERT_FALSE(host::Await([&](const CCallback& done) { controller->createMultiEventStream(stream, done); }));
  CEventListener motion(stream);
  ASSERT_FALSE(stream->addType("Motion_Event"));
  auto contact = Listen(*controller);
  ExpectToHear(camera, *contact);

  camera.SetDryContact(kPort, true);
  camera.SetMotion(kVideoInput, true);
  EXPECT_THAT(contact->Next(2), ElementsAre("active", "inactive"));
  EXPECT_THAT(motion.Next(2), ElementsAre("motion 0/0 high [0 0 1 1]", "motion 0/0 low [0 0 1 1]"));
  EXPECT_EQ(camera.Requests(camsim::kAlertStreamPath).size(), 1);

  EXPECT_FALSE(stream->removeType("Motion_Event"));
  contact.reset();
  EXPECT_TRUE(camera.WaitForListeners(0));
}

TEST(Alarms, ResumeAfterAHangUpAndAfterARestart) {
  CHostedCamera camera("fixed", {.auth = camsim::Auth::Digest});
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  auto contact = Listen(*controller);
  ASSERT_TRUE(camera.WaitForListeners());

  for (const bool restart : {false, true}) {
    restart ? camera.GoDown() : camera.HangUpListeners();
    EXPECT_THAT(contact->Next(), ElementsAre("end"));
    if (restart) camera.ComeBack();
    ASSERT_TRUE(camera.WaitForListeners());
    contact = Listen(*controller);
    ExpectToHear(camera, *contact);
  }
}

TEST(Alarms, ReachBothControllersOfOneDeviceWhileAnotherDeviceStalls) {
  CHostedCamera stalled;
  CHostedCamera camera;
  stalled.Stall(camsim::kAlertStreamPath);
  const CLoadedPlugin plugin;
  const auto unheard = Listen(*plugin.Open(stalled));
  ASSERT_TRUE(stalled.Http().WaitForRequests(1, camsim::kAlertStreamPath));

  auto first = Listen(*plugin.Open(camera));
  ExpectToHear(camera, *first);
  const auto second = Listen(*plugin.Open(camera));
  ExpectToHear(camera, *second);
  EXPECT_THAT(first->Next(2), ElementsAre("active", "inactive"));

  // Twice, since the first round may be over before the other stream's handler has gone.
  first.reset();
  for (int round = 0; round < 2; ++round) {
    camera.SendAlerts({IoAlert(kPort, "active"), IoAlert(kPort, "inactive")});
    EXPECT_THAT(second->Next(2), ElementsAre("active", "inactive"));
  }
  EXPECT_EQ(camera.Requests(camsim::kAlertStreamPath).size(), 1);
}

[[noreturn]] void ExitAmidAlarms() {
  CHostedCamera camera("fixed", {.tls = true});
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  const auto contact = Listen(*controller);
  ExpectToHear(camera, *contact);
  for (int i = 0; i < 2000; ++i) {
    camera.SetDryContact(kPort, i % 2 == 0);
  }
  std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
}

TEST(AlarmsDeathTest, LetTheProcessExitWithAChannelOpen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const CTempDirectory leftovers;
  setenv("TMPDIR", leftovers.Path().c_str(), 1);
  EXPECT_EXIT(ExitAmidAlarms(), testing::ExitedWithCode(EXIT_SUCCESS), "");
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace plenvar::test
