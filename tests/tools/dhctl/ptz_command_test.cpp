#include <gmock/gmock.h>

#include "tests/support/dhctl_run.h"

namespace plenvar::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

TEST(DhctlPtz, SteersADomeAndKeepsItsPresetsAndPatterns) {
  CHostedCamera dome("dome");
  dome.Documents().Set("/ISAPI/PTZCtrl/channels/6/patterns/3", "<Pattern/>");
  const SRunResult run = RunDhctl(dome, {}, R"(
    ptz 0 move 10 -20 30
    ptz 0 focus 5
    ptz 0 iris -5
    ptz 0 preset add
    ptz 0 preset add
    ptz 0 preset set 1
    ptz 0 preset goto 1
    ptz 0 preset clear 1
    ptz 0 pattern end
    ptz 0 pattern begin 2
    ptz 0 pattern run 2
    ptz 0 pattern clear 2)");

  EXPECT_EQ(run.out, "ok\nok\nok\npreset=0\npreset=1\nok\nok\nok\nok\nok\nok\n");
  EXPECT_THAT(run.err, EndsWith("...\nerror 7 3 Invalid state of access\n"));
  const std::string head = " /ISAPI/PTZCtrl/channels/6";
  ASSERT_THAT(dome.WriteLines(), ElementsAre("PUT" + head + "/continuous", EndsWith("/focus"), EndsWith("/iris"),
                                             "PUT" + head + "/presets/1", "PUT" + head + "/presets/2",
                                             "PUT" + head + "/presets/2", "PUT" + head + "/presets/2/goto",
                                             "DELETE" + head + "/presets/2", "PUT" + head + "/patterns/3/recordstart",
                                             "PUT" + head + "/patterns/3/start", "DELETE" + head + "/patterns/3"));
  EXPECT_THAT(dome.Writes()[0].body, ContainsRegex("<pan>10<.*<tilt>-20<.*<zoom>30<"));
}

TEST(DhctlPtz, TellsBadUsageFromACameraThatCannotMove) {
  const CHostedCamera fixed;
  for (const char* line :
       {"ptz 0 move 1 2", "ptz 0 preset goto", "ptz 0 preset add 1", "ptz 0 iris wide", "ptz 0 zoom 1"})
    EXPECT_EQ(RunDhctl(fixed, {}, line).status, 2) << line;

  const SRunResult run = RunDhctl(fixed, {"ptz", "0", "move", "-1", "0", "0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("error 3 3 this is not a PTZ camera"));
}

}  // namespace
}  // namespace plenvar::test
