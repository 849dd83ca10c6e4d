/*
 * Checks how a controller turns property reads and writes into camera operations, using a camera
 * that records its calls. The table of rows states for each usable property the parameters, the
 * form of the answer and the call that follows a write. The fixture builds the expected calls from
 * a row and compares them with the recorded ones, and the main test walks the controller's whole
 * property table, so that a property without a row must be refused. The other tests cover errors,
 * order, caching, offline devices and PTZ. Reads are cached and writes empty the cache, so the
 * order of steps within a test matters.
 */
#include <algorithm>
#include <stdexcept>

#include "tests/framework/handler/controller_fixture.h"

namespace plenvar::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Reads and writes are refused with the same code and origin, so the text tells which side
// refused.
const CError kUnreadable(kNotSupported, kFromHandler, "property not supported");
const CError kUnwritable(kNotSupported, kFromHandler, "Unsupported operation");

// A parameter of a request, and how it reaches the camera. No two are alike, so a mix-up shows.
struct SParam {
  const char* name;
  const char* value;
  // Differs from the value when the controller passes on just a part of it, as with "7/aac", of
  // which the camera gets "aac". It copies the value by default and so must be declared after it.
  const char* received = value;
};

constexpr SParam kCamera{"camera", "1"};
constexpr SParam kInput{"input", "2"};
constexpr SParam kInterface{"interface", "3"};
constexpr SParam kIndex{"index", "4"};
constexpr SParam kPreset{"preset", "5"};
constexpr SParam kPattern{"pattern", "6"};
// Four parameters share the name "stream" but not its form: a number here, a name, and two kinds
// of path below. The property decides how the text is read.
constexpr SParam kResource{"stream", "7"};
constexpr SParam kType{"type", "motion"};
constexpr SParam kRegion{"gridRegion", "middle"};
constexpr SParam kStreamName{"stream", "faces"};
constexpr SParam kVideoCodec{"codec", "h264"};
constexpr SParam kAudioCodec{"codec", "g726"};
// Holds the camera, the codec and the stream's number, and reaches the camera operation whole.
constexpr SParam kVideoStream{"stream", "8/mpeg4/9"};
// Holds the input and the codec. Its input 7 differs on purpose from the 2 of the separate
// parameter, since the operation gets the latter and the renewal names the former: the call has
// "2, aac", then the stream "7/aac" is invalidated.
constexpr SParam kAudioStream{"stream", "7/aac", "aac"};

// A list or a plain value comes without a range, a ranged one with "0..9" and a switch with "1,0".
// A computed one is answered without asking the camera.
enum Form { kList, kValue, kRanged, kOnOff, kComputed };

constexpr char kWritable[] = "";
constexpr char kRenewsVideo[] = "InvalidateVideoStream(8/mpeg4/9)";
constexpr char kRenewsAudio[] = "InvalidateAudioStream(7/aac)";

// The camera's operations are "Get" and "Set" followed by the property's name. A property without a row can be neither
// read nor written.
struct SRow {
  // Has to equal the name in kPropertyTable, and is also what follows "Get" and "Set" in the
  // recorded calls.
  std::string name;
  Form form;
  // In the order in which the camera operation takes them, so {kCamera, kIndex} stands for "(1,
  // 4)".
  std::vector<SParam> parameters = {};
  const char* write = nullptr;  // null when read-only, else the call that follows a successful write
};

// Rows are found by name, so their order is free. A name that is misspelt or listed twice makes
// the final count of used rows differ and fails the main test.
const SRow kRows[] = {
    {"UnitProperties", kList},
    {"UnitOemName", kValue},
    {"UnitModelName", kValue},
    {"UnitSerial", kValue},
    {"UnitFirmwareVersion", kValue},
    {"InterfaceProperties", kList},
    {"InterfaceCount", kValue},
    {"InterfaceMac", kValue, {kInterface}},
    {"InterfaceConnection", kValue, {kInterface}},
    {"InterfaceBandwidthCap", kRanged, {kInterface}},
    {"CameraProperties", kList, {kCamera}},
    {"CameraCount", kValue},
    {"CameraName", kRanged, {kCamera}, kWritable},
    {"CameraMaxStreams", kValue, {kCamera}},
    {"LensProperties", kList, {kCamera}},
    {"LensFocus", kRanged, {kCamera}, kWritable},
    {"LensAutoFocus", kOnOff, {kCamera}, kWritable},
    {"LensIris", kRanged, {kCamera}, kWritable},
    {"LensAutoIris", kOnOff, {kCamera}, kWritable},
    {"LensDayNightMode", kRanged, {kCamera}, kWritable},
    {"LensWdr", kRanged, {kCamera}, kWritable},
    {"LensFocusWindow", kValue, {kCamera, kRegion}, kWritable},
    {"VpaProperties", kList, {kCamera}},
    {"VpaVideoStandard", kRanged, {kCamera}, kWritable},
    {"VpaPanoramicDewarp", kValue, {kCamera}},
    {"VpaPanoramicMount", kRanged, {kCamera}, kWritable},
    {"VpaRotateImage", kRanged, {kCamera}, kWritable},
    {"VpaMirrorImage", kRanged, {kCamera}, kWritable},
    {"VpaBrightness", kRanged, {kCamera}, kWritable},
    {"VpaContrast", kRanged, {kCamera}, kWritable},
    {"VpaHue", kRanged, {kCamera}, kWritable},
    {"VpaSharpness", kRanged, {kCamera}, kWritable},
    {"VpaWhiteBalance", kRanged, {kCamera}, kWritable},
    {"VpaBackLightComp", kRanged, {kCamera}, kWritable},
    {"VpaInterlaced", kRanged, {kCamera}},
    {"VpaSaturation", kRanged, {kCamera}, kWritable},
    {"VideoCodecProperties", kList, {kCamera}},
    {"VideoCodecCount", kValue, {kCamera}},
    {"VideoCodecId", kValue, {kCamera, kIndex}},
    {"VideoCodecName", kComputed, {kVideoCodec}},
    {"VideoCodecMime", kComputed, {kVideoCodec}},
    {"VideoCodecResolutionList", kList, {kCamera, kVideoCodec}},
    {"VideoCodecMaxStreams", kValue, {kCamera, kVideoCodec}},
    {"VideoCodecStreams", kList, {kCamera, kVideoCodec}},
    {"VideoCodecResolution", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecBitRate", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecQuality", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecFrameRate", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecKeyFrameInterval", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecMaxBitRate", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecBitRateControl", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecProfile", kRanged, {kVideoStream}, kRenewsVideo},
    {"VideoCodecEncodingPriority", kRanged, {kCamera}, kWritable},
    {"VideoResourceProperties", kList},
    {"VideoResourceCount", kValue, {kCamera}},
    {"VideoResourceConfig", kValue, {kCamera, kResource}, "InvalidateVideoStream(1/h264/7)"},
    {"VideoResourceCapabilities", kValue, {kCamera, kResource}},
    {"AudioInputProperties", kList, {kInput}},
    {"AudioInputCount", kValue},
    {"AudioInputVolume", kRanged, {kInput}, kWritable},
    {"AudioInputCodecCount", kValue, {kInput}},
    {"AudioInputCodecId", kValue, {kInput, kIndex}},
    {"AudioInputCodecName", kComputed, {kAudioCodec}},
    {"AudioInputCodecMime", kComputed, {kAudioCodec}},
    {"AudioInputStream", kComputed, {kInput, kAudioCodec}},
    {"AudioInputCodecBitRate", kRanged, {kInput, kAudioStream}, kRenewsAudio},
    {"AudioInputCodecQuality", kRanged, {kInput, kAudioStream}, kRenewsAudio},
    {"PtzProperties", kList, {kCamera}},
    {"PtzMethods", kList, {kCamera}},
    {"PtzEnabled", kOnOff, {kCamera}, kWritable},
    {"PtzPosition", kRanged, {kCamera}, kWritable},
    {"PtzNorthPos", kRanged, {kCamera}, kWritable},
    {"PtzInvert", kValue, {kCamera}, kWritable},
    {"PtzPanPos", kRanged, {kCamera}, kWritable},
    {"PtzTiltPos", kRanged, {kCamera}, kWritable},
    {"PtzZoomPos", kRanged, {kCamera}, kWritable},
    {"PtzPresetCount", kValue, {kCamera}},
    {"PtzPresetList", kList, {kCamera}},
    {"PtzPresetName", kValue, {kCamera, kPreset}, kWritable},
    {"PtzPatternCount", kValue, {kCamera}},
    {"PtzPatternList", kList, {kCamera}},
    {"PtzPatternName", kValue, {kCamera, kPattern}, kWritable},
    {"PtzPort", kValue, {kCamera}, kWritable},
    {"PtzBusAddress", kValue, {kCamera}},
    {"VideoEventProperties", kList, {kCamera}},
    {"VideoEventTypes", kList, {kCamera}},
    {"VideoEventCount", kValue, {kCamera, kType}},
    {"VideoEventName", kValue, {kCamera, kType, kIndex}},
    {"VideoEventGetConfig", kValue, {kType, kIndex}},
    {"VideoAnalyticsProperties", kList, {kCamera}},
    {"VideoAnalyticsStreamCount", kValue, {kCamera}},
    {"VideoAnalyticsStreams", kValue, {kCamera, kInput}},
    {"VideoAnalyticsStreamType", kValue, {kCamera, kStreamName}},
    {"DryContactInputProperties", kList},
    {"DryContactInputCount", kValue},
    {"DryContactInputState", kValue, {kInput}},
    {"DryContactInputDeBounce", kRanged, {kInput}, kWritable},
    {"DryContactInputActiveState", kRanged, {kInput}, "InvalidateEventStream(2)"},
    {"RelayOutputProperties", kList},
    {"RelayOutputCount", kValue, {kCamera}},
    {"RelayOutputState", kValue, {kCamera, kIndex}, kWritable},
};

// Needs an entry for each kComputed row, since AnswerOf looks it up with at(), which throws for a
// missing key. The last value joins the input and the codec of its row.
const std::map<std::string, CString> kComputedValues{
    {"VideoCodecName", VideoCodec_GetName(VideoCodec_H264)},
    {"VideoCodecMime", VideoCodec_GetMime(VideoCodec_H264)},
    {"AudioInputCodecName", AudioCodec_GetName(AudioCodec_G726)},
    {"AudioInputCodecMime", AudioCodec_GetMime(AudioCodec_G726)},
    {"AudioInputStream", "2/g726"},
};

// Any text will do as a new value, and this one suits the only writer that reads it.
constexpr char kNewValue[] =
    "<VideoResourceStream><Codec>h264</Codec><Resolution>1280x720</Resolution><FrameRate>25</FrameRate>"
    "</VideoResourceStream>";

// The setters that don't take their getter's parameters and then the text.
const std::map<std::string, std::string> kOtherSetterCalls{
    {"LensFocusWindow", "SetLensFocusWindow(1, " + std::string(kNewValue) + ')'},
    {"VideoResourceConfig", "SetVideoResourceConfig(1, 7, 70, 1280x720)"},
};

// Builds what the host sends, hence the value and not the form in which the camera receives it.
CVector<CParameter> Request(const std::vector<SParam>& parameters) {
  CVector<CParameter> request;
  for (const SParam& parameter : parameters) {
    request.push_back({parameter.name, parameter.value});
  }
  return request;
}

// Builds the line that the camera is expected to record, with a written value last.
// "SetLensFocus", {kCamera} and "5" give "SetLensFocus(1, 5)", and no arguments at all give empty
// brackets.
std::string CallOf(const std::string& operation, const std::vector<SParam>& parameters, const char* value = nullptr) {
  std::vector<std::string> arguments;
  for (const SParam& parameter : parameters) {
    arguments.emplace_back(parameter.received);
  }
  if (value) arguments.emplace_back(value);
  return operation + '(' + boost::join(arguments, ", ") + ')';
}

// "VALUES|RANGE", or the error.
std::string Show(const CPropertyResponse& response) {
  std::vector<std::string> values;
  for (const CString& value : response.getValues()) {
    values.push_back(value.str());
  }
  // Values are put in front of an error too, so a failed read that still carried some wouldn't
  // match the plain error text.
  return boost::join(values, ",") +
         (response.getError() ? ToText(response.getError()) : '|' + ToText<CRanged>(response));
}

// The camera answers a getter with that getter's own name, so the expected text also proves which
// operation was asked. LensAutoFocus, for example, gives "GetLensAutoFocus|1,0".
std::string AnswerOf(const SRow& row) {
  switch (row.form) {
    case kList:
      return "first,second|";
    case kRanged:
      return "Get" + row.name + "|0..9";
    case kOnOff:
      return "Get" + row.name + "|1,0";
    case kComputed:
      return kComputedValues.at(row.name).str() + '|';
    default:
      return "Get" + row.name + '|';
  }
}

class Properties : public CControllerFixture {
 protected:
  void ExpectRead(const SRow& row) {
    std::vector<std::string> calls;
    // Before any other PTZ property the controller asks the camera whether PTZ is switched on, and
    // it does so again for each read.
    if (row.name.starts_with("Ptz") && row.name != "PtzEnabled") calls.emplace_back("GetPtzEnabled(1)");
    if (row.form != kComputed) calls.push_back(CallOf("Get" + row.name, row.parameters));

    // First, since a failure isn't cached.
    if (row.form != kComputed && row.name != "PtzEnabled") {
      Refuse("Get" + row.name);
      EXPECT_EQ(Show(Read(row.name, Request(row.parameters))), ToText(kRefused));
      EXPECT_EQ(m_camera->TakeCalls(), calls);
      m_camera->outcomes.clear();
    }
    EXPECT_EQ(Show(Read(row.name, Request(row.parameters))), AnswerOf(row));
    // The same calls are expected a second time, so the refusal before can't have been cached.
    EXPECT_EQ(m_camera->TakeCalls(), calls);
  }

  void ExpectWrite(const SRow& row) {
    const auto other = kOtherSetterCalls.find(row.name);
    // No GetPtzEnabled is expected ahead of a write, unlike ahead of a read.
    std::vector<std::string> calls{
        other == kOtherSetterCalls.end() ? CallOf("Set" + row.name, row.parameters, kNewValue) : other->second};
    Refuse("Set" + row.name);
    EXPECT_EQ(Write(row.name, kNewValue, Request(row.parameters)), kRefused);
    // After a refused write the setter is the only call: no stream may be renewed for a setting
    // that didn't change.
    EXPECT_EQ(m_camera->TakeCalls(), calls);
    m_camera->outcomes.clear();

    // Added only now, for the write that succeeds. VideoCodecBitRate, for example, must be
    // followed by the renewal of "8/mpeg4/9".
    if (*row.write) calls.emplace_back(row.write);
    EXPECT_EQ(Write(row.name, kNewValue, Request(row.parameters)), kOk);
    EXPECT_EQ(m_camera->TakeCalls(), calls);
  }
};

TEST_F(Properties, EachReachesItsCameraOperationWithItsParametersAndAnswersInItsForm) {
  // Stops the test when the controller's table grows or shrinks, so that whoever changes it has to
  // decide whether the property needs a row.
  ASSERT_EQ(std::size(kPropertyTable), 150U);
  size_t rowsUsed = 0;
  for (const PropertyTableEntry& entry : kPropertyTable) {
    SCOPED_TRACE(entry.name);
    // Takes the first row of that name, or the end of the array for a property that must be
    // refused.
    const auto* row = std::find_if(kRows, std::end(kRows), [&](const SRow& row) { return row.name == entry.name; });
    const bool listed = row != std::end(kRows);
    if (listed) {
      ExpectRead(*row);
      ++rowsUsed;
    } else {
      EXPECT_EQ(Read(entry.name, Request({kCamera})).getError(), kUnreadable);
      // PTZ properties pass the check for PTZ before they are refused. Each() also accepts an
      // empty list, as the other groups leave it.
      EXPECT_THAT(m_camera->TakeCalls(), testing::Each("GetPtzEnabled(1)"));
    }

    if (listed && row->write) {
      ExpectWrite(*row);
    } else {
      // Sends every parameter that a group's writer may parse first. With the stream missing, a
      // video codec property would fail for that reason and not as an unsupported operation.
      EXPECT_EQ(Write(entry.name, kNewValue, Request({kCamera, kInput, kVideoStream})), kUnwritable);
      EXPECT_THAT(m_camera->TakeCalls(), IsEmpty());
    }
  }
  // Catches rows that no property of the table has used.
  EXPECT_EQ(rowsUsed, std::size(kRows));
}

// A controller of another camera line, which calls the group readers itself.
class CDerivedController : public brisq_controller::CBrisqController {
 public:
  using CBrisqController::CBrisqController;
  using CBrisqController::GetCameraProperty;
  using CBrisqController::GetLensProperty;
  using CBrisqController::GetVideoCodecProperty;
};

TEST_F(Properties, GiveListsAndPlainValuesNoRangeWhateverTheCallersRangeHeld) {
  // Calls the group readers directly, past the checks and the cache that lie on a host's way to
  // them.
  CDerivedController controller(new host::CDeviceContext(m_device), m_device.address, "data",
                                boost::make_shared<CBrisqModelList>("data"));
  using Reader = CError (CDerivedController::*)(CValueProperty&, CRanged&, EP_PROPERTY_ID);
  const struct {
    Reader reader;
    EP_PROPERTY_ID id;
    const char* name;
    std::vector<SParam> parameters;
    std::string answer;
  } cases[] = {
      {&CDerivedController::GetLensProperty,
       brisq_handler_base::LensFocusMethods,
       "LensFocusMethods",
       {kCamera},
       "first,second|"},
      {&CDerivedController::GetCameraProperty, brisq_handler_base::CameraCount, "CameraCount", {}, "GetCameraCount|"},
      {&CDerivedController::GetVideoCodecProperty,
       brisq_handler_base::VideoCodecName,
       "VideoCodecName",
       {kVideoCodec},
       kComputedValues.at("VideoCodecName").str() + '|'},
  };
  for (const auto& test : cases) {
    CPropertyResponse response(CValueProperty(CProperty(test.name, Request(test.parameters))), CRanged());
    // Puts a range into the response beforehand. The expected answers have nothing after the bar,
    // so a reader that merely left the range alone would show "0..1" or the like.
    response.setRange(CSteppedRange{"0", "1"});
    // The response is both the property and the range that a reader fills, so it is passed twice.
    response.setError((controller.*test.reader)(response, response, test.id));
    EXPECT_EQ(Show(response), test.answer) << test.name;
  }
  // The host itself never reaches the lens reader for it.
  EXPECT_EQ(Read("LensFocusMethods", Request({kCamera})).getError(), kUnreadable);
}

TEST_F(Properties, FailAloneAndKeepTheirOrder) {
  // Valid, unknown, lacking its camera, with a camera that is no number, and valid again. The good
  // ones at both ends show that a failure in between stops nothing.
  const CVector<CProperty> requests{CProperty("UnitSerial"), CProperty("NoSuchThing"), CProperty("VpaHue"),
                                    CProperty("VpaHue", {{"camera", "one"}}), CProperty("CameraCount")};
  CVector<CPropertyResponse> responses;
  const auto codes = [&] {
    std::vector<std::string> result;
    // Takes the responses out and leaves the vector empty, because a batch adds to what is already
    // there.
    for (const CPropertyResponse& response : std::exchange(responses, {})) {
      result.push_back(response.getName().str() + ' ' + ToText(response.getError().getCode()));
    }
    return result;
  };
  // The batch as a whole succeeds, and each failure is found only in its own response.
  EXPECT_EQ(Run(&IDeviceController::getProperties, PropReq_Value, requests, responses), kOk);
  EXPECT_THAT(codes(), ElementsAre("UnitSerial 1", "NoSuchThing 3", "VpaHue 12", "VpaHue 13", "CameraCount 1"));

  const CProperty hue("VpaHue", Request({kCamera}));
  // The first change has a proper camera but no value and fails with 12, like a read that lacks
  // its parameter.
  const CVector<CValueProperty> changes{CValueProperty(hue), CValueProperty(requests[1], {"1"}),
                                        CValueProperty(requests[3], {"1"}), CValueProperty(hue, {"1"})};
  EXPECT_EQ(Run(&IDeviceController::setProperties, changes, responses), kOk);
  EXPECT_THAT(codes(), ElementsAre("VpaHue 12", "NoSuchThing 3", "VpaHue 13", "VpaHue 1"));
}

TEST_F(Properties, ReportWhatTheCameraThrowsByItsKind) {
  struct SDenied : IAccessError {
    SDenied() { m_message = "denied"; }
  };
  // Makes an outcome that throws a copy of the error instead of returning it. The type is kept,
  // which matters because the controller tells the errors apart by it.
  const auto throwing = [](auto error) { return [error]() -> CError { throw error; }; };
  const struct {
    boost::function<CError()> outcome;
    const char* read;
    const char* write;
  } cases[] = {
      {throwing(CTypeError("no number")), "13 3 no number", "13 3 no number"},
      {throwing(SDenied()), "2 0 denied", "16 3 denied"},
      {throwing(kRefused), "2 0 Unable to get property=VpaHue", "2 0 Unable to set property=VpaHue"},
      {throwing("a text"), "2 0 Unable to get property=VpaHue", "2 0 Unable to set property=VpaHue"},
  };
  for (const auto& test : cases) {
    // The cases can share one property and one controller because failed reads aren't cached, so
    // each round reaches the camera again.
    m_camera->outcomes["GetVpaHue"] = m_camera->outcomes["SetVpaHue"] = test.outcome;
    EXPECT_EQ(Show(Read("VpaHue", Request({kCamera}))), test.read);
    EXPECT_EQ(ToText(Write("VpaHue", "1", Request({kCamera}))), test.write);
  }
}

TEST_F(Properties, RefuseStreamsAndConfigurationsThatDontParse) {
  // This is an audio stream's form, with an audio codec and just two parts, and so no video
  // stream.
  EXPECT_THAT(Show(Read("VideoCodecBitRate", {{"stream", "0/aac"}})), HasSubstr("failed to parse stream ID"));
  EXPECT_EQ(Write("VideoCodecBitRate", "1", {{"stream", "main"}}).getCode(), kTypeError);
  // The property has no writer, yet the answer is a type error, since the stream is parsed before
  // the operation is looked up.
  EXPECT_EQ(Write("VideoCodecCount", "1", {{"stream", "main"}}).getCode(), kTypeError);
  EXPECT_EQ(Read("AudioInputCodecQuality", {{"input", "0"}, {"stream", "0/h264"}}).getError().getCode(), kTypeError);
  // This one parses, but its input is out of range. Input 7 is still accepted, as the rows above
  // show.
  EXPECT_EQ(Read("AudioInputCodecQuality", {{"input", "0"}, {"stream", "8/aac"}}).getError().getCode(), kOutOfRange);
  EXPECT_EQ(Write("AudioInputCodecBitRate", "1", {{"input", "0"}, {"stream", "8/aac"}}).getCode(), kOutOfRange);
  // The configuration itself is valid here, so the error comes from the stream's number alone.
  EXPECT_EQ(ToText(Write("VideoResourceConfig", kNewValue, {{"camera", "0"}, {"stream", "-1"}})),
            "12 0 Failed to find stream id.");
  // The reverse case: the parameters are good, but the text isn't a configuration.
  EXPECT_EQ(ToText(Write("VideoResourceConfig", "720p", Request({kCamera, kResource}))),
            "2 0 Unable to set property=VideoResourceConfig");
  // All of these were refused before any camera operation was called.
  EXPECT_THAT(m_camera->TakeCalls(), IsEmpty());
}

TEST_F(Properties, AreCachedByParametersUntilAnyWrite) {
  // The third and fourth rounds repeat the cameras of the first two, so their hue comes from the
  // cache, with one entry for each camera. The count of dry contact inputs isn't cached and is
  // asked for four times.
  for (const char* camera : {"0", "1", "0", "1"}) {
    EXPECT_EQ(Show(Read("VpaHue", {{"camera", camera}})), "GetVpaHue|0..9");
    Read("DryContactInputCount");
  }
  EXPECT_THAT(m_camera->TakeCalls(),
              ElementsAre("GetVpaHue(0)", "GetDryContactInputCount()", "GetVpaHue(1)", "GetDryContactInputCount()",
                          "GetDryContactInputCount()", "GetDryContactInputCount()"));

  // Even a refused write empties the cache, so the next read goes to the camera again.
  EXPECT_EQ(Write("UnitSerial", "1"), kUnwritable);
  Read("VpaHue", {{"camera", "0"}});
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("GetVpaHue(0)"));

  // Even a batch of no writes, which adds no response, as a batch of no reads doesn't.
  CVector<CPropertyResponse> responses{CPropertyResponse(CValueProperty(CProperty("kept")), kOk)};
  EXPECT_EQ(Run(&IDeviceController::setProperties, CVector<CValueProperty>(), responses), kOk);
  // The response put in beforehand must be the only one left after both empty batches: they
  // neither add to the vector nor clear it.
  EXPECT_EQ(Run(&IDeviceController::getProperties, PropReq_Value, CVector<CProperty>(), responses), kOk);
  EXPECT_EQ(responses.size(), 1U);
  Read("VpaHue", {{"camera", "0"}});
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("GetVpaHue(0)"));
}

TEST_F(Properties, OfAnOfflineDeviceAreWrittenButOnlyItsInterfaceIsRead) {
  // Only what the controller does in view of this flag is tested, since the recording camera goes
  // on answering.
  m_camera->online = false;
  EXPECT_EQ(Show(Read("UnitSerial")), "7 4 Device inaccessible");
  EXPECT_EQ(Read("InterfaceConnection", Request({kInterface})).getError(), kOk);
  EXPECT_EQ(Write("VpaHue", "5", Request({kCamera})), kOk);
  // The read of the serial is missing here, so it was refused without a call to the camera.
  EXPECT_THAT(m_camera->TakeCalls(), ElementsAre("GetInterfaceConnection(3)", "SetVpaHue(1, 5)"));
}

TEST_F(Properties, ShowTheModelThatStandsInForTheCamerasOwn) {
  m_camera->texts = {{"GetUnitOemName", "Maker"}, {"GetUnitModelName", "M1"}, {"GetUnitSerial", "42"}};
  // The OEM, model and serial are read in turn, each closed by a bar. An equivalent model follows
  // the camera's own in brackets, and the OEM gets "[EQ]" in front, except when the equivalent is
  // the generic one. The serial never changes.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Maker|M1|42|"}, {"M2", "[EQ]Maker|M1(M2)|42|"}, {"Generic", "Maker|M1(Generic)|42|"}};
  for (const auto& [equivalent, expected] : cases) {
    m_camera->equivalentModel = equivalent;
    Write("UnitSerial", "");  // empties the cache
    EXPECT_EQ(Show(Read("UnitOemName")) + Show(Read("UnitModelName")) + Show(Read("UnitSerial")), expected);
  }
}

TEST_F(Properties, OfPtzNeedAPtzCameraOnWhichItIsNotSwitchedOff) {
  const auto read = [this](const char* name) { return Show(Read(name, Request({kCamera}))); };
  // The camera reports PTZ as switched off. That state can still be read, but the other PTZ
  // properties are refused.
  m_camera->texts["GetPtzEnabled"] = "0";
  EXPECT_EQ(read("PtzEnabled"), "0|1,0");
  EXPECT_EQ(read("PtzPanPos"), ToText(kUnreadable));

  Refuse("GetPtzEnabled");
  // The state was read successfully just before, so this error shows that PtzEnabled itself isn't
  // answered from the cache.
  EXPECT_EQ(read("PtzEnabled"), "3 3 PtzEnabled property is not supported");
  // A camera that can't tell its state isn't taken for one that is switched off, so the position
  // is read.
  EXPECT_EQ(read("PtzPanPos"), "GetPtzPanPos|0..9");

  m_camera->ptz = false;
  // The same property was answered a moment ago. Without PTZ on the camera it must be refused all
  // the same, and no earlier answer may be used.
  EXPECT_EQ(read("PtzPanPos"), ToText(kUnreadable));
}

}  // namespace
}  // namespace plenvar::test
