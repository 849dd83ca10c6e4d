#include <gmock/gmock.h>

#include "tests/support/dhctl_run.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using camsim::IoAlert;
using camsim::MotionAlert;

TEST(DhctlEvents, PrintsTheAlarmsOfEveryInputAndRenewsItsStreams) {
  CHostedCamera camera("encoder");
  const CDhctlRun run(DhctlArguments(camera, {"events", "600"}), kCameraPassword);
  std::string expected;
  const auto prints = [&](const std::string& lines) {
    expected += lines;
    return Eventually([&] { return run.Out() == expected; });
  };
  ASSERT_TRUE(prints("ready\n")) << run.Out();

  ASSERT_TRUE(Eventually([&] {
    camera.SendAlerts({MotionAlert(8, "inactive")});
    return run.Out() != expected;
  }));
  camera.SendAlerts({MotionAlert(3, "active")});
  ASSERT_TRUE(prints("motion camera=3 state=inactive\nmotion camera=1 state=active\nmotion camera=1 state=inactive\n"))
      << run.Out();

  for (int round = 0; round < 2; ++round) {
    camera.HangUpListeners();
    ASSERT_TRUE(camera.WaitForListeners());
    camera.SendAlerts({IoAlert(35, "active"), IoAlert(35, "inactive")});
    ASSERT_TRUE(prints("dry-contact input=2 state=active\ndry-contact input=2 state=inactive\n")) << run.Out();
  }
}

TEST(DhctlEvents, EndsInTimeWithOrWithoutDryContacts) {
  for (const char* device : {"dome", "fisheye"}) {
    const SRunResult run = RunDhctl(CHostedCamera(device), {}, "events 0\nevents 0");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ready\nready\n");
  }
}

}  // namespace
}  // namespace plenvar::test
