// Every kind of operation, with all that it logs, prints and answers searched for the password.

#include <algorithm>
#include <filesystem>
#include <list>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "framework/services/property_ids.h"
#include "tests/plugin/loaded_plugin.h"
#include "tests/support/dhctl_run.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::test {
namespace {

using camsim::Auth;
using testing::AllOf;
using testing::HasSubstr;

// Percent-encoding leaves both ends as they are, and so does a URL parser that cuts it in the wrong place.
constexpr char kPassword[] = "Zq7xKw@ :/#%20Vm9pTr";
// Must change together with kPassword, or the check of the Authorization header at the end of the
// test fails.
constexpr char kBasicLogin[] = "b3BlcmF0b3I6WnE3eEt3QCA6LyMlMjBWbTlwVHI";  // with the user name, in Base64
// Either end of the password is enough to count as a leak, so a text that shows only a part of it
// is caught too.
constexpr const char* kGiveaways[] = {"Zq7xKw", "Vm9pTr", kBasicLogin};

// Turns each entry of the framework's property list into its name as a string and drops the group.
// A property added there is read and written here without further work.
#define NAME_OF(name, group) #name,
constexpr const char* kProperties[] = {BRISQ_PROPERTIES(NAME_OF)};

// Lines that dhctl runs after it has read and written every property.
constexpr char kCommands[] = R"(auth
identify
init video 0
init audio 0
init event 0
video 0/h264/1 0
audio 0/g711u 0
events 1
ptz 0 move 10 10 0
ptz 0 focus 10
ptz 0 preset add
ptz 0 preset goto 0
ptz 0 preset clear 0
ptz 0 pattern begin 0
ptz 0 pattern end
ptz 0 pattern run 0
reboot
factory-reset
)";

// One way for a camera to behave. The function atStart runs before any host connects, midStream
// once video is flowing; either may be null.
struct SScenario {
  const char* name;
  const char* evidence;  // in dhctl's output, to show that things went as planned
  SCameraSetup setup = {};
  void (*atStart)(CHostedCamera&) = nullptr;
  void (*midStream)(CHostedCamera&) = nullptr;  // the running streams are then cut off too
};

// The test's name is made from this, so scenario names must be unique and hold only letters,
// digits and underscores.
void PrintTo(const SScenario& scenario, std::ostream* out) { *out << scenario.name; }

void GoDown(CHostedCamera& camera) { camera.GoDown(); }
void AnswerGarbage(CHostedCamera& camera) { camera.AnswerGarbage(); }
// Changes what the camera accepts, not what the hosts send: they go on using kPassword, which is
// now wrong and still must not show.
void ChangePassword(CHostedCamera& camera) { camera.Http().SetCredentials(kCameraUser, "another"); }
void RefuseWrites(CHostedCamera& camera) { camera.RefuseWrites(camsim::kStatusBusy, "Not now"); }

// Three of the faults appear twice, once from the start and once in mid-stream, since opening a
// connection and losing one report their errors along different paths.
const SScenario kScenarios[] = {
    {"Basic", "preset=0", {.auth = Auth::Basic}},
    {"Digest", "preset=0", {.auth = Auth::Digest}},
    {"Tls", "preset=0", {.tls = true}},
    {"Untrusted", "certificate", {.tls = true, .trusted = false}},
    {"WrongPassword", "error 10 4", {}, ChangePassword},
    {"Down", "error 7 4", {}, GoDown},
    {"Garbage", "error 7 3", {}, AnswerGarbage},
    {"PasswordChanges", "error 10 4", {}, nullptr, ChangePassword},
    {"GoesDown", "error 7 4", {}, nullptr, GoDown},
    {"TurnsToGarbage", "error 2 0", {}, nullptr, AnswerGarbage},
    {"RefusesWrites", "Not now", {}, nullptr, RefuseWrites},
};

std::string DhctlScript() {
  std::ostringstream script;
  for (const char* name : kProperties) {
    // Every property gets the same full set of parameters, so the script needs no knowledge of
    // which property takes which. Each one gives two lines, a get and then a set to 1.
    constexpr char kParameters[] = " camera=0 input=0 interface=0 stream=0 index=0 codec=h264 type=Motion_Event\n";
    script << "get " << name << kParameters << "set " << name << " 1" << kParameters;
  }
  return script.str() + kCommands;
}

// A host in this process, for the operations that dhctl has no command for, and for the bus messages as they are.
class CRecordingHost {
 public:
  // The outcome goes into the transcript and is not asserted, because in many scenarios the camera
  // is meant to fail.
  explicit CRecordingHost(const CHostedCamera& camera) : m_camera(camera), m_controller(m_plugin.Open(camera)) {
    Record([&](auto& done) { m_controller->initializeDevice(done); });
  }

  // May be called again after a fault. The earlier taps stay in the list and go on recording
  // beside the new ones.
  void OpenStreams() {
    Watch([&](auto& stream, auto& done) { m_controller->createVideoStream(stream, "0/h264/1", done); });
    Watch([&](auto& stream, auto& done) { m_controller->createAudioStream(stream, "0/g711u", done); });
    Watch([&](auto& stream, auto& done) { m_controller->createEventStream(stream, 0, done); });
    Watch(
        [&](auto& stream, auto& done) { m_controller->createVideoAnalyticsStream(stream, "Motion_MetaStream", done); });
  }

  void CallTheRest() {
    CBaseHandler& handler = m_plugin.Handler();
    const char* const address = m_camera.Address().c_str();
    const CAuthentication& login = m_camera.record.authentication;
    const CFamilyId family = handler.getSupportedFamilies().at(0);
    COptional<bool> dhcp;
    // Stands in for four separate outputs of getIpAddress, as nothing here looks at the values.
    COptional<CString> field;
    CVector<CDiscovered> found;
    COptional<CSerialId> serial;
    CString text;
    int duration = 1;
    Record([&](auto& done) { handler.getIpAddress(address, dhcp, field, field, field, field, login, family, done); });
    Record([&](auto& done) { handler.setIpAddress(address, true, address, "", "", "", login, family, done); });
    Record([&](auto& done) { handler.findDevices({}, login, found, done); });
    Record([&](auto& done) { handler.getSnapshotImage(address, 0, {}, login, family, text, done); });
    Record([&](auto& done) { m_controller->getSerialNum(serial, done); });
    Record([&](auto& done) { m_controller->getLog(text, 1, done); });
    Record([&](auto& done) { m_controller->setRelayOutputPulse(0, 0, true, &duration, done); });
    Record([&](auto& done) { m_controller->powerOffDevice(done); });
  }

  std::string Transcript() const { return m_transcript.get(); }

 private:
  template <typename Start>
  void Record(Start start) {
    // Waits for the operation to complete before the next one starts, then keeps the details of
    // its error as one line.
    const CError result = host::Await([&](const CCallback& done) { start(done); });
    m_transcript->append(result.getDetails() + '\n');
  }

  template <typename Create>
  void Watch(Create create) {
    IStreamController* stream = nullptr;
    Record([&](auto& done) { create(stream, done); });
    // Without a stream there is nothing to tap, and Record has already kept the reason.
    if (!stream) return;
    const auto onMessage = [this](GstMessage* message) {
      // Some messages, such as the end of a stream, carry no structure, hence the null check
      // before the text is added.
      const GstStructure* const fields = gst_message_get_structure(message);
      g_autofree gchar* text = fields ? gst_structure_to_string(fields) : nullptr;
      if (text) m_transcript->append(std::string(text) + '\n');
    };
    m_taps.emplace_back(std::unique_ptr<IStreamController>(stream), host::SStreamListener{.onMessage = onMessage})
        .Start();
  }

  const CHostedCamera& m_camera;
  // Locked on each access, since bus messages can be added from a tap while the test's own thread
  // records results. It is declared ahead of the controller because the constructor's body and the
  // taps write to it.
  boost::synchronized_value<std::string> m_transcript;
  const CLoadedPlugin m_plugin;
  const std::unique_ptr<IDeviceController> m_controller;
  // Last, so that the taps are destroyed first, while the transcript, the controller and the
  // plug-in that they depend on still exist. A list never moves its elements as it grows.
  std::list<host::CStreamTap> m_taps;
};

// The lines that hold the password, in whatever form.
std::string Leaks(const std::string& text) {
  // Works line by line and returns whole lines, so that a failed check shows where the password
  // came out. A line with several giveaways is listed once.
  std::istringstream lines(text);
  std::string leaks;
  for (std::string line; std::getline(lines, line);) {
    const auto isInLine = [&](const char* giveaway) { return line.find(giveaway) != std::string::npos; };
    if (std::any_of(std::begin(kGiveaways), std::end(kGiveaways), isInLine)) leaks += line + '\n';
  }
  return leaks;
}

class Password : public testing::TestWithParam<SScenario> {};

TEST_P(Password, ShowsNowhere) {
  const SScenario& scenario = GetParam();
  SCameraSetup setup = scenario.setup;
  setup.media = true;
  setup.password = kPassword;
  CHostedCamera camera("dome", setup);
  if (scenario.atStart) scenario.atStart(camera);

  // A fault in mid-stream is what ends the first command, so all the others meet it.
  const CTempDirectory directory;
  // Created empty so that asking for its size below works even before dhctl has written to it.
  const std::string video = directory.Write("video", "");
  const std::string opening = scenario.midStream ? "video 0/h264/0 600 " + video + '\n' : "";

  // The log and both captures start before either host does, so that nothing said while loading or
  // connecting is missed.
  const CSystemLog systemLog;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CDhctlRun dhctl(DhctlArguments(camera, {}, {"--verbose"}), kPassword, opening + DhctlScript());
  // On the heap so that it can be destroyed before the captured output is collected.
  auto recorder = std::make_unique<CRecordingHost>(camera);
  recorder->OpenStreams();
  if (scenario.midStream) {
    // Bytes in the file prove that video is flowing; a fault set any earlier would not be in
    // mid-stream.
    EXPECT_TRUE(Eventually([&] { return std::filesystem::file_size(video) > 0; }));
    scenario.midStream(camera);
    // Comes after the fault. If the streams were cut first, they could reconnect to a camera that
    // is still well.
    camera.HangUpStreams();
    recorder->OpenStreams();
  }
  recorder->CallTheRest();
  const SRunResult run = dhctl.Wait();
  // Has to be copied before the reset, which destroys the transcript.
  const std::string answers = recorder->Transcript();
  // Closing the streams and unloading can print as well, so this comes before the captured output
  // is taken.
  recorder.reset();
  const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

  EXPECT_EQ(Leaks(run.out + run.err), "");
  EXPECT_EQ(Leaks(systemLog.Text() + camera.DeviceLog() + output + answers), "");

  // The search was not through empty pages, nor for the wrong text.
  EXPECT_EQ(run.status, 1) << run.err;
  // The evidence shows that the scenario really took place, and the other two texts that the
  // framework's and the camera's logs were in the searched output.
  EXPECT_THAT(run.out + run.err, AllOf(HasSubstr(scenario.evidence), HasSubstr("BRISQ::"), HasSubstr("device log ")));
  EXPECT_TRUE(systemLog.Holds("BRISQ::"));
  EXPECT_THAT(output, HasSubstr("CreateDeviceHandler"));
  // Only Basic sends the login in Base64. Finding it in a real request proves that kBasicLogin is
  // the right text to search for.
  if (setup.auth == Auth::Basic) {
    EXPECT_THAT(camera.Requests().at(0).Header("Authorization"), HasSubstr(kBasicLogin));
  }
}

INSTANTIATE_TEST_SUITE_P(Camera, Password, testing::ValuesIn(kScenarios), testing::PrintToStringParamName());

}  // namespace
}  // namespace plenvar::test
