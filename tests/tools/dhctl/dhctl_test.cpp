#include <gmock/gmock.h>

#include "tests/support/dhctl_run.h"

namespace plenvar::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

TEST(Dhctl, IdentifiesACameraAndFailsWhereThereIsNone) {
  CHostedCamera camera("dome");
  const SRunResult found = RunDhctl(camera, {"identify"});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_THAT(found.out, MatchesRegex("family=CorvelBasicX\nserial=[0-9a-fA-F:]{17}\nmodel=CBX-D420\noem=Corvel\n"
                                      "mac=[0-9a-fA-F]{12}\nfirmware=.+\nname=.+\ncameras=1\naudio_inputs=1\n"));

  camera.GoDown();
  const SRunResult gone = RunDhctl(camera, {"identify"});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.out, "");
  EXPECT_THAT(gone.err, HasSubstr("\nerror 5 0 "));
}

TEST(Dhctl, RunsEveryLineOfItsInputWhateverFails) {
  CHostedCamera camera("dome");
  const SRunResult run = RunDhctl(camera, {}, R"(auth
    set CameraName 'R&D "north" gate' camera=0

    # values, lists and the three kinds of range
    get CameraName camera=0
    get NoSuchProperty
    get LensProperties camera=0
    get PtzEnabled camera=0
    init event 0
    reboot
    factory-reset)");

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "ok\nok\nCameraName=R&D \"north\" gate\trange=1..256/1\n"
            "LensProperties=LensProperties,LensDayNightMode,LensWdr\nPtzEnabled=1\trange=1,0\nok\nok\nok\n");
  EXPECT_EQ(run.err, "CreateDeviceHandler:: started ...\nerror 3 3 property not supported\n");
  EXPECT_THAT(camera.WriteLines(), testing::IsSupersetOf({"PUT /System/reboot", "PUT /System/factoryDefault"}));
}

TEST(Dhctl, ShowsTheLogsButNoPasswordWhenCredentialsAreRefused) {
  CHostedCamera camera;
  const SRunResult run = CDhctlRun(DhctlArguments(camera, {}, {"--verbose"}), "wrong-secret", "auth\nreboot\n").Wait();
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, AllOf(HasSubstr("\nerror 10 4 "), HasSubstr("BRISQ::\""), HasSubstr("device log 0: "),
                             Not(HasSubstr("wrong-secret"))));
}

TEST(Dhctl, NamesTheFileThatItCannotUse) {
  const CTempDirectory empty;
  const CTempDirectory broken;
  const std::string missing = empty.Path() / "missing/file";
  const struct {
    std::string option, value, named;
  } cases[] = {
      {"--plugin", missing, missing},
      {"--db", missing, missing},
      {"--data", empty.Path(), empty.Path() / "brisq_model_list.xml"},
      {"--data", broken.Path(), broken.Write("brisq_model_list.xml", "<ModelList><Family")},
  };
  for (const auto& [option, value, named] : cases) {
    const SRunResult run = CDhctlRun({option, value, "127.0.0.1", "auth"}, "").Wait();
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_THAT(run.err, AllOf(HasSubstr("error 6 0 "), HasSubstr(named)));
  }
}

TEST(Dhctl, ExitsWithTwoForBadUsage) {
  const std::vector<std::string> cases[] = {
      {},
      {"--port", "70000", "127.0.0.1"},
      {"--password=secret", "127.0.0.1", "auth"},
      {"127.0.0.1", "dance"},
      {"127.0.0.1", "set", "CameraName"},
      {"127.0.0.1", "get", "CameraName", "camera"},
      {"127.0.0.1", "init", "video", "first"},
  };
  for (const auto& arguments : cases) {
    const SRunResult run = CDhctlRun(arguments, "").Wait();
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_THAT(run.err, AllOf(HasSubstr("--help"), Not(HasSubstr("secret"))));
  }
  EXPECT_EQ(CDhctlRun({"127.0.0.1"}, "", "set CameraName 'open").Wait().status, 2);
  EXPECT_THAT(CDhctlRun({"--help"}, "").Wait().out, AllOf(StartsWith("usage: dhctl"), HasSubstr("factory-reset")));
}

}  // namespace
}  // namespace plenvar::test
