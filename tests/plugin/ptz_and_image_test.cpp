/*
 * Drives a simulated dome through the plug-in's PTZ controller and its image properties, and
 * judges the results by the requests that reach the camera. SDomeHost bundles the plug-in, device
 * and PTZ controller of one host, so a restart is simply one object destroyed and another built on
 * the same database file. Operations and property reads block until they complete, so a test that
 * needs two at once runs one on another thread.
 */
#include <future>

#include <gmock/gmock.h>

#include "tests/plugin/loaded_plugin.h"

namespace plenvar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

const CError kOk = CError::Success();
const CVector<CParameter> kFirstCamera = {{"camera", "0"}};
// Slots count from 0 in the host interface but from 1 in these paths: preset 2 is called as
// /presets/3.
const std::string kHead = "/ISAPI/PTZCtrl/channels/6";

// A host from start to finish, with a dome's device controller and PTZ controller.
struct SDomeHost {
  explicit SDomeHost(const CHostedCamera& dome) : device(plugin.Open(dome)) {
    COptional<CError> error;
    ptz.reset(device->createPtzController(0, error));
    // A null controller comes with the reason in the error. If that were empty as well, value()
    // would throw in its turn, so the constructor never leaves ptz null.
    if (!ptz) throw CError(error.value());
  }

  template <typename Operation, typename... Arguments>
  CError Ptz(Operation operation, Arguments&&... arguments) {
    // The arguments are passed on as the caller's own variables, not copies, so that an output
    // such as addPreset's slot gets back to the test.
    return host::Await([&](const CCallback& done) { (*ptz.*operation)(arguments..., done); });
  }

  CVector<CString> Get(const char* property) { return host::ReadProperty(*device, property, kFirstCamera).getValues(); }

  // The order matters: members are destroyed from the last to the first, so both controllers go
  // before the plug-in that holds their code.
  const CLoadedPlugin plugin;
  const std::unique_ptr<IDeviceController> device;
  std::unique_ptr<CBasePtzController> ptz;
};

TEST(PluginPtz, PresetsAndPatternsSurviveARestartOfTheHost) {
  CHostedCamera dome("dome");
  const CTempDirectory directory;
  const std::string file = directory.Path() / "config.db";
  int slot = -1;
  {
    dome.record.database = host::CConfigDatabase::Open(file);
    SDomeHost before(dome);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(before.Ptz(&CBasePtzController::addPreset, slot), kOk);
    }
    // The three adds took slots 0, 1 and 2, so this leaves a gap in the middle for the second host
    // to find.
    ASSERT_EQ(before.Ptz(&CBasePtzController::clearPreset, 1), kOk);
    ASSERT_EQ(before.Ptz(&CBasePtzController::beginPatternRecord, 2), kOk);
  }
  dome.Documents().Set(kHead + "/patterns/3", "<Pattern/>");  // as an end of the recording would, three seconds later
  // Forgets the first host's requests, so that the list at the end holds only what the second one
  // wrote.
  dome.Http().ClearRequests();

  dome.record.database = host::CConfigDatabase::Open(file);
  SDomeHost after(dome);
  EXPECT_THAT(after.Get("PtzPresetList"), ElementsAre("0", "2"));
  EXPECT_THAT(after.Get("PtzPatternList"), ElementsAre("2"));
  EXPECT_EQ(after.Ptz(&CBasePtzController::selectPreset, 2), kOk);
  EXPECT_EQ(after.Ptz(&CBasePtzController::selectPattern, 2), kOk);
  EXPECT_EQ(after.Ptz(&CBasePtzController::addPreset, slot), kOk);
  // A new preset takes the lowest free slot, the gap at 1, and not 3. In the camera's count that
  // is preset 2.
  EXPECT_EQ(slot, 1);
  EXPECT_THAT(dome.WriteLines(), ElementsAre("PUT " + kHead + "/presets/3/goto", "PUT " + kHead + "/patterns/3/start",
                                             "PUT " + kHead + "/presets/2"));
}

TEST(PluginPtz, ABadSlotSendsNothingAndARefusedPresetLeavesItsSlotFree) {
  CHostedCamera dome("dome");
  SDomeHost host(dome);
  // The upper limit in the message is exclusive: slots run from 0 to 31, and 32 is the first to be
  // refused.
  EXPECT_EQ(host.Ptz(&CBasePtzController::selectPreset, 32),
            CError(kOutOfRange, kFromHandler, "preset position 32 is out of range [0 ~ 32]"));
  EXPECT_EQ(host.Ptz(&CBasePtzController::beginPatternRecord, 4),
            CError(kOutOfRange, kFromHandler, "pattern position 4 is out of range [0 ~ 4]"));
  EXPECT_THAT(dome.Writes(), IsEmpty());

  dome.RefuseWrites(camsim::kStatusBusy, "Head is parked");
  int slot = -1;
  EXPECT_EQ(host.Ptz(&CBasePtzController::addPreset, slot), CError(kDeviceStatus, kFromDevice, "Head is parked"));
  // The slot is entered only once the camera has accepted the preset, so the refusal leaves no
  // trace in the list.
  EXPECT_THAT(host.Get("PtzPresetList"), IsEmpty());
}

TEST(PluginPtz, AMoveOvertakesAPropertyReadThatHangs) {
  CHostedCamera dome("dome");
  SDomeHost host(dome);
  // Stalls the image path alone, so requests to the PTZ head are still answered.
  dome.Stall("/Image/channels/2");
  auto brightness = std::async(std::launch::async, [&] { return host.Get("VpaBrightness"); });
  // The read must already hang at the camera when the move starts, or there would be nothing to
  // overtake.
  ASSERT_TRUE(dome.Http().WaitForRequests(1, "/Image/channels/2"));

  EXPECT_EQ(host.Ptz(&CBasePtzController::moveAt, 30, 0, 0), kOk);
  dome.Recover();
  // Had the move waited, the read would have timed out first.
  EXPECT_THAT(brightness.get(), ElementsAre("50"));
}

TEST(PluginImage, AllLevelsCostOneRequestAndAWriteShowsAtOnce) {
  CHostedCamera dome("dome");
  SDomeHost host(dome);
  // Opening the device makes requests of its own, which would spoil the count below.
  dome.Http().ClearRequests();
  for (const char* level : {"VpaBrightness", "VpaContrast", "VpaHue", "VpaSaturation", "VpaSharpness", "LensWdr"}) {
    EXPECT_THAT(host.Get(level), SizeIs(1)) << level;
  }
  // Six reads, one request: the first fetches the image document and the others are served from
  // that answer.
  EXPECT_THAT(dome.Requests(), SizeIs(1));

  EXPECT_EQ(host::WriteProperty(*host.device, "VpaBrightness", "70", kFirstCamera), kOk);
  // The levels were read just before the write, so an answer kept from then would still show the
  // old brightness.
  EXPECT_THAT(host.Get("VpaBrightness"), ElementsAre("70"));
  EXPECT_THAT(host::WriteProperty(*host.device, "VpaBrightness", "101", kFirstCamera).getDetails(),
              testing::HasSubstr("Invalid value of brightnessLevel"));
}

}  // namespace
}  // namespace plenvar::test
