#include <gmock/gmock.h>

#include "framework/camera/conditions_maker.h"
#include "framework/camera/slot_store.h"
#include "framework/services/text.h"
#include "tests/support/profiled_camera.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using Fault = host::CConfigDatabase::Fault;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

const CError kOk = CError::Success();

TEST(CapabilityProperties, AnswerFromTheDescriptionThatFitsTheCamera) {
  const CCameraRig rig(R"(<VpaProperties>
      <VpaBrightness><ValidValues type="range">0,100,5</ValidValues><DefaultValue>50</DefaultValue></VpaBrightness>
      <VpaBrightness conditions="camera=1"><DefaultValue>7</DefaultValue></VpaBrightness>
      <VpaHue><ValidValues type="list">a,b</ValidValues></VpaHue>
      <VpaContrast><DefaultValue/></VpaContrast>
    </VpaProperties>)");
  const auto camera = rig.BringUp();
  const auto unsupported = [](const char* text) { return CError(kNotSupported, kFromHandler, text); };
  const struct {
    CError (CBrisqCamera::*getter)(int, CString&, CRanged&);
    int camera;
    CError result;
    std::string value, range;
  } cases[] = {
      {&CBrisqCamera::GetVpaBrightness, 0, kOk, "50", "0..100/5"},
      {&CBrisqCamera::GetVpaBrightness, 1, kOk, "7", ""},
      {&CBrisqCamera::GetVpaHue, 0, unsupported("empty defaultValue Node"), "untouched", "a,b"},
      {&CBrisqCamera::GetVpaContrast, 0, unsupported("empty defaultValue"), "untouched", ""},
      {&CBrisqCamera::GetVpaSharpness, 0, unsupported("property not supported"), "untouched", ""},
  };
  for (const auto& expected : cases) {
    CString value = "untouched";
    CRanged range;
    EXPECT_EQ(((*camera).*expected.getter)(expected.camera, value, range), expected.result);
    EXPECT_EQ(value, expected.value);
    EXPECT_EQ(ToText(range), expected.range);
  }
}

TEST(CapabilityProperties, ListAGroupsMembersOrADefaultsItems) {
  const CCameraRig rig(R"(
    <LensProperties><LensIris/><LensWdr/></LensProperties>
    <LensProperties conditions="camera=1"><LensFocus/></LensProperties>
    <VideoCodecProperties>
      <VideoCodecResolutionList>
        <ValidValues type="list">any</ValidValues>
        <DefaultValue conditions="codec=h264">640x360,320x180</DefaultValue>
        <DefaultValue/>
      </VideoCodecResolutionList>
    </VideoCodecProperties>)");
  const auto camera = rig.BringUp();

  CVector<CString> values = {"kept"};
  EXPECT_EQ(camera->GetLensProperties(1, values), kOk);
  EXPECT_EQ(camera->GetVpaProperties(0, values), kOk);
  EXPECT_EQ(camera->GetVideoEventTypes(0, values), kOk);
  EXPECT_EQ(camera->GetVideoCodecResolutionList(0, VideoCodec_Mjpeg, values), kOk);
  EXPECT_EQ(camera->GetVideoCodecResolutionList(0, VideoCodec_H264, values), kOk);
  EXPECT_EQ(camera->GetLensFocusMethods(0, values).getCode(), kNotSupported);
  EXPECT_THAT(values, ElementsAre("kept", "LensIris", "LensWdr", "640x360", "320x180"));

  CRanged range;
  EXPECT_EQ(camera->GetValueListRangeFromCapability(VideoCodecResolutionList, values, range, ""), kOk);
  EXPECT_EQ(ToText(range), "any");
  EXPECT_EQ(camera->GetValueListRangeFromCapability(VpaProperties, values, range, ""), kOk);
  EXPECT_EQ(ToText(range), "");
}

// Profiles are written against these keys.
TEST(CapabilityProperties, AreLookedUpUnderTheKeysOfTheirArguments) {
  const auto only = [](const std::string& name, const std::string& conditions) {
    return '<' + name + " conditions=\"" + conditions + "\"><DefaultValue>x</DefaultValue></" + name + '>';
  };
  const CCameraRig rig("<InterfaceProperties>" + only("InterfaceMac", "interface=1") + "</InterfaceProperties>" +
                       only("LensFocusWindow", "camera=1,gridRegion=r") +
                       only("VideoAnalyticsStreams", "camera=1,input=2") + "<VideoCodecProperties>" +
                       only("VideoCodecId", "camera=1,index=2") + only("VideoCodecMime", "camera=1,codec=h264") +
                       "</VideoCodecProperties><VideoEventProperties>" + only("VideoEventCount", "camera=1,type=t") +
                       "</VideoEventProperties><AudioInputProperties>" + only("AudioInputCodecId", "input=1") +
                       only("AudioInputCodecQuality", "input=1,codec=g726") + "</AudioInputProperties>");
  const auto camera = rig.BringUp();

  CString value;
  CRanged range;
  for (const int first : {0, 1}) {
    const CError results[] = {
        camera->GetInterfaceMac(first, value),
        camera->GetLensFocusWindow(first, "r", value),
        camera->GetVideoAnalyticsStreams(first, 2, value),
        camera->GetVideoCodecId(first, 2, value),
        camera->GetVideoCodecMime(first, VideoCodec_H264, value),
        camera->GetVideoEventCount(first, "t", value),
        camera->GetAudioInputCodecId(first, 9, value),
        camera->GetAudioInputCodecQuality(first, AudioCodec_G726, value, range),
    };
    EXPECT_THAT(results, testing::Each(testing::Property(&CError::getCode, first == 1 ? kSuccess : kNotSupported)));
  }
  EXPECT_EQ(MakeConditions(CProperty("Any", {{"camera", "1"}, {"type", "t"}})), "camera=1,type=t");
}

TEST(CapabilityProperties, DecideWhichFeaturesThereAre) {
  const CCameraRig plain(R"(
    <AudioInputProperties><AudioInputCount><DefaultValue>0</DefaultValue></AudioInputCount></AudioInputProperties>
    <PtzProperties><PtzEnabled/><PtzPresetCount><DefaultValue>many</DefaultValue></PtzPresetCount></PtzProperties>
    <PtzMethods><PtzNudge><RelativeZoom/></PtzNudge></PtzMethods>)");
  const CCameraRig rich(R"(
    <AudioInputProperties><AudioInputCount><DefaultValue base="1">2</DefaultValue></AudioInputCount></AudioInputProperties>
    <PtzProperties><PtzEnabled/><PtzTiltPos/><PtzPresetCount><DefaultValue>8</DefaultValue></PtzPresetCount></PtzProperties>
    <PtzMethods><PtzSpeed><ContinuousZoom/></PtzSpeed></PtzMethods>)");
  for (const bool isRich : {false, true}) {
    const auto camera = (isRich ? rich : plain).BringUp();
    EXPECT_EQ(camera->IsAudioSupported(), isRich);
    EXPECT_EQ(camera->IsPtzCamera(), isRich);
    EXPECT_EQ(camera->IsAbsolutePtzSupported(), isRich);
    EXPECT_EQ(camera->IsRelativePtzSupported(), !isRich);
    EXPECT_EQ(camera->IsContinuousPtzSupported(), isRich);
    EXPECT_EQ(camera->IsPtzPresetSupported(), isRich);
    EXPECT_FALSE(camera->IsPtzPatternSupported() || camera->IsDryContactSupported());
    EXPECT_EQ(camera->ReIndex(2, AudioInputCount), isRich ? 3 : 2);
  }
  EXPECT_THAT(plain.DeviceLog(), Contains("<3>(IsPtzPresetSupported) Value Error!"));
}

TEST(BaseCamera, PerformsMaintenanceOnlyWhereADerivedOneClaimsIt) {
  struct CRebootable : CProfiledCamera {
    using CProfiledCamera::CProfiledCamera;
    bool IsRebootSupported() override { return true; }
  };
  struct CPresetting : CProfiledCamera {
    using CProfiledCamera::CProfiledCamera;
    CError SetPtzPresetPos(int camera, int preset) override {
      return {kDeviceStatus, kFromDevice, std::to_string(camera) + '/' + std::to_string(preset)};
    }
  };
  const CCameraRig rig;
  const auto camera = rig.BringUp<CRebootable>();
  EXPECT_EQ(camera->RebootDevice(), kOk);
  EXPECT_EQ(camera->ResetToFactoryDefaults(),
            CError(kNotSupported, kFromHandler, "ResetToFactoryDefaults is unsupported"));
  EXPECT_EQ(camera->PowerOffDevice(), CError(kNotSupported, kFromHandler, "PowerOffDevice is unsupported"));
  EXPECT_EQ(camera->AddPtzPresetPos(0, 0), CError(kNotSupported, kFromUnspecified, "Not supported feature"));
  EXPECT_EQ(rig.BringUp<CPresetting>()->AddPtzPresetPos(1, 2), CError(kDeviceStatus, kFromDevice, "1/2"));
}

// Recorders tell these apart by their origin, although the text is the same.
TEST(BaseCamera, RefusesWhatOnlyADeviceCouldDoAndAnswersTheRestAsFixed) {
  const CCameraRig rig;
  const auto camera = rig.BringUp();
  const CError unsupported(kNotSupported, kFromUnspecified, "Not supported feature");
  SDiscoveryInfo info;
  EXPECT_EQ(camera->GetDiscoveryInfoBrief(info), CError(kNotSupported, kFromHandler, "Not supported feature"));
  EXPECT_EQ(camera->GetLog(), CError(kNotSupported, kFromHandler, "GetLog is unsupported"));
  const CError refusals[] = {camera->SetVpaHue(0, "1"),           camera->SetPtzPresetName(0, 0, "a"),
                             camera->SetLensRefocus(0),           camera->SetPtzFlipped(0),
                             camera->ClearPtzPatternRecord(0, 0), camera->SetRelayOutputState(0, 0, "1")};
  EXPECT_THAT(refusals, testing::Each(unsupported));

  CString value;
  CRanged range;
  EXPECT_EQ(camera->GetPtzPosition(0, value, range), kOk);
  EXPECT_EQ(value.str() + ' ' + ToText(range), "pan=&tilt=&zoom=&iris=&focus= 1..999/1");
  EXPECT_EQ(camera->GetVideoEventName(5, "Motion_Event", 3, value), kOk);
  EXPECT_EQ(value, "Motion_Event_3");
  EXPECT_EQ(camera->GetVideoEventGetConfig("Motion_Event", 5, value), kOk);
  EXPECT_EQ(value, "1");

  DCState state = DCState_Unknown;
  EXPECT_FALSE(camera->ParseEventDc(nullptr, "<active/>", state));
  EXPECT_EQ(state, DCState_Unknown);
}

TEST(CameraDatabase, StoresADefaultOnFirstUseAndKeepsInputsApart) {
  const CCameraRig rig;
  const auto camera = rig.Make();
  CString value = "untouched";
  EXPECT_EQ(camera->ReadFromDeviceDb("key", value),
            CError(kFailed, kFromUnspecified, "Failed to create deviceDB proxy"));
  EXPECT_EQ(value, "untouched");

  EXPECT_EQ(camera->ReadFromInputDb(InputClass_Audio, 1, "key", value, "first"), kOk);
  EXPECT_EQ(camera->ReadFromInputDb(InputClass_Audio, 1, "key", value, "second"), kOk);
  EXPECT_EQ(value, "first");
  const CError absent(kFailed, kFromUnspecified, "failed to read from db");
  EXPECT_EQ(camera->ReadFromInputDb(InputClass_Video, 1, "key", value), absent);
  EXPECT_EQ(camera->ReadFromInputDb(InputClass_Audio, 0, "key", value), absent);

  rig.device.database->SetFault(Fault::WritesFail);
  EXPECT_TRUE(camera->ReadFromDeviceDb("key", value, "default"));
  EXPECT_EQ(value, "default");
  rig.device.database->SetFault(Fault::NoProxy);
  EXPECT_EQ(camera->WriteToInputDb(InputClass_Video, 0, "key", value),
            CError(kFailed, kFromUnspecified, "failed to create input db proxy"));
}

TEST(CameraDatabase, KeepsANameAcrossARestartAndReportsOneThatWasNotStored) {
  CCameraRig rig;
  const auto nameOf = [&](int input) {
    rig.device.database = host::CConfigDatabase::Open(rig.directory.Path() / "host.db");
    CString name;
    CRanged range;
    EXPECT_EQ(rig.Make()->GetCameraName(input, name, range), kOk);
    return name.str() + ' ' + ToText(range);
  };
  EXPECT_EQ(nameOf(1), "BrisqCamera_1 1..256/1");
  CString stored;
  EXPECT_TRUE(rig.Make()->ReadFromDeviceDb("name_1", stored)) << "the default was stored as " << stored.str();
  EXPECT_EQ(rig.Make()->SetCameraName(1, "Gate'; --"), kOk);

  for (const Fault fault : {Fault::NoProxy, Fault::KeysLocked, Fault::WritesFail}) {
    rig.device.database->SetFault(fault);
    const CError result = rig.Make()->SetCameraName(1, "Lost");
    EXPECT_EQ(result.getCode(), kAccessFailure);
    EXPECT_EQ(result.getOrigin(), kFromHandler);
  }
  EXPECT_EQ(nameOf(1), "Gate'; -- 1..256/1");
  EXPECT_EQ(nameOf(0), "BrisqCamera_0 1..256/1");
}

constexpr char kPtzProfile[] = R"(<PtzProperties>
    <PtzEnabled><DefaultValue>1</DefaultValue></PtzEnabled>
    <PtzPresetCount><DefaultValue>3</DefaultValue></PtzPresetCount>
    <PtzPatternCount><DefaultValue>2</DefaultValue></PtzPatternCount>
  </PtzProperties>)";

TEST(PtzProperties, EnabledStartsFromTheProfileExceptOnAnEncoderAndCanThenBeSet) {
  struct CEncoder : CProfiledCamera {
    using CProfiledCamera::CProfiledCamera;
    int GetDeviceClass() const override { return DeviceClass_Encoder; }
  };
  const CCameraRig rig(kPtzProfile);
  const auto encoder = rig.BringUp<CEncoder>();
  const auto enabled = [](CBrisqCamera& camera, int input) {
    CString value;
    EXPECT_EQ(camera.GetPtzEnabled(input, value), kOk);
    return value;
  };
  EXPECT_EQ(enabled(*rig.BringUp(), 0), "1");
  EXPECT_EQ(encoder->SetPtzEnabled(1, "1"), CError(kNotSupported, kFromHandler, "Unsupported operation"));
  EXPECT_EQ(enabled(*encoder, 1), "0");
  EXPECT_EQ(encoder->SetPtzEnabled(1, "1"), kOk);
  EXPECT_EQ(enabled(*encoder, 1), "1");
}

CError StateError(const char* text) { return {kAccessFailure, kFromHandler, text}; }

TEST(SlotStore, TakesAPresetFromFreeToSetAndBack) {
  const CCameraRig rig;
  host::CDeviceContext context(rig.device);
  const auto add = [&] {
    int slot = -1;
    CBrisqCommon::DBAddPreset(&context, /*camera=*/4, /*count=*/2, slot);
    return slot;
  };
  const auto clear = [&](int slot) {
    return CBrisqCommon::DBClearPTZPreDefine(&context, CBrisqCommon::kPreset, slot, 4);
  };

  EXPECT_EQ(clear(0), StateError("Index not present for deletion"));
  EXPECT_EQ(CBrisqCommon::DBSetPreset(&context, 4, 2, 0), StateError("Preset is not added"));
  EXPECT_EQ(add(), 0);
  EXPECT_EQ(add(), 1);
  int slot = -1;
  EXPECT_EQ(CBrisqCommon::DBAddPreset(&context, 4, 2, slot), CError(kNoFreeSlot, kFromHandler, "No available slots"));

  EXPECT_EQ(CBrisqCommon::DBValidatePTZPreset(&context, 1, 4), StateError("Preset is not set properly"));
  EXPECT_EQ(CBrisqCommon::DBSetPreset(&context, 4, 2, 1), kOk);
  EXPECT_EQ(CBrisqCommon::DBValidatePTZPreset(&context, 1, 4), kOk);
  EXPECT_EQ(CBrisqCommon::DBSetPreset(&context, 4, 2, 2).getCode(), kNoFreeSlot);

  // Recorders hold these keys and bytes already.
  char flag = 0;
  rig.device.database->InputProxy(rig.device.address, InputClass_Video, 4)->getScalar("preset_valid_1", flag);
  EXPECT_EQ(flag, 2);

  EXPECT_EQ(clear(0), kOk);
  EXPECT_EQ(clear(0), StateError("Index has already been deleted"));
  EXPECT_FALSE(CBrisqCommon::isDBPTZPreDefineValid(&context, CBrisqCommon::kPreset, 4, 0));
  EXPECT_TRUE(CBrisqCommon::isDBPTZPreDefineValid(&context, CBrisqCommon::kPreset, 4, 1));
  EXPECT_EQ(add(), 0);

  // A slot that can't be read is not a free one.
  rig.device.database->SetFault(Fault::ReadsFail);
  EXPECT_EQ(add(), -1);
  rig.device.database->SetFault(Fault::NoProxy);
  EXPECT_EQ(clear(0), CError(kAccessFailure, kFromUnspecified, "cannot access configuration DB proxy."));
  EXPECT_EQ(CBrisqCommon::DBValidatePTZPreset(&context, 1, 4), StateError("cannot access configuration DB proxy."));
}

TEST(SlotStore, NamesOnlySlotsInUseAndListsThemAfterWhatTheListHeld) {
  const CCameraRig rig;
  host::CDeviceContext context(rig.device);
  const auto kPattern = CBrisqCommon::kPattern;
  std::string name = "kept";

  EXPECT_EQ(CBrisqCommon::DBSetPTZPreDefineName(&context, kPattern, 1, 4, "Tour"), StateError("No such pattern"));
  EXPECT_EQ(CBrisqCommon::DBAddPattern(&context, 4, 2, 2), CError(kNoFreeSlot, kFromHandler, "No available slots"));
  ASSERT_EQ(CBrisqCommon::DBAddPattern(&context, 4, 2, 1), kOk);
  EXPECT_EQ(CBrisqCommon::DBGetPTZPreDefineName(&context, kPattern, 1, 4, name), kOk);
  EXPECT_EQ(name, "");
  ASSERT_EQ(CBrisqCommon::DBSetPTZPreDefineName(&context, kPattern, 1, 4, "Tour"), kOk);
  ASSERT_EQ(CBrisqCommon::DBAddPattern(&context, 4, 2, 1), kOk);
  EXPECT_EQ(CBrisqCommon::DBGetPTZPreDefineName(&context, kPattern, 1, 4, name), kOk);
  EXPECT_EQ(name, "") << "recording over a pattern forgets its name";

  // A flag without its name, as another program may have left it.
  rig.device.database->InputProxy(rig.device.address, InputClass_Video, 4)->setScalar<char>("pattern_valid_0", 1);
  name = "kept";
  EXPECT_EQ(CBrisqCommon::DBGetPTZPreDefineName(&context, kPattern, 0, 4, name),
            StateError("Unable to read pattern name"));
  EXPECT_EQ(name, "kept");

  std::vector<int> used = {7};
  EXPECT_EQ(CBrisqCommon::DBGetPTZPreDefineList(&context, kPattern, 4, 8, used), kOk);
  EXPECT_THAT(used, ElementsAre(7, 0, 1));
  EXPECT_EQ(CBrisqCommon::DBGetPTZPreDefineList(&context, kPattern, 4, 0, used), kOk);
  EXPECT_THAT(used, ElementsAre(7, 0, 1));
}

TEST(PtzProperties, ListAndNameTheSlotsInUse) {
  const CCameraRig rig(kPtzProfile);
  const auto camera = rig.BringUp();
  host::CDeviceContext context(rig.device);
  int slot = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(CBrisqCommon::DBAddPreset(&context, 0, 3, slot), kOk);
  }
  ASSERT_EQ(CBrisqCommon::DBSetPTZPreDefineName(&context, CBrisqCommon::kPreset, 2, 0, "Gate"), kOk);
  ASSERT_EQ(CBrisqCommon::DBClearPTZPreDefine(&context, CBrisqCommon::kPreset, 1, 0), kOk);
  ASSERT_EQ(CBrisqCommon::DBAddPattern(&context, 0, 2, 1), kOk);

  CVector<CString> presets, patterns, otherCamera;
  EXPECT_EQ(camera->GetPtzPresetList(0, presets), kOk);
  EXPECT_EQ(camera->GetPtzPatternList(0, patterns), kOk);
  EXPECT_EQ(camera->GetPtzPresetList(1, otherCamera), kOk);
  EXPECT_THAT(presets, ElementsAre("0", "2"));
  EXPECT_THAT(patterns, ElementsAre("1"));
  EXPECT_THAT(otherCamera, IsEmpty());

  CString name;
  EXPECT_EQ(camera->GetPtzPresetName(0, 2, name), kOk);
  EXPECT_EQ(name, "Gate");
  EXPECT_EQ(camera->GetPtzPresetName(0, 1, name), StateError("No such preset"));
  EXPECT_EQ(camera->GetPtzPatternName(0, 0, name), StateError("No such pattern"));
  EXPECT_EQ(camera->GetPtzPresetName(0, 3, name), CError(kOutOfRange, kFromHandler, "preset is out of range"));
  EXPECT_EQ(camera->GetPtzPatternName(0, -1, name).getCode(), kOutOfRange);
}

}  // namespace
}  // namespace plenvar::test
