// The base camera's pipelines against a simulated camera, over real sockets.

#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

#include "tests/support/profiled_camera.h"
#include "tests/support/simulated_camera.h"
#include "tests/support/stream_viewer.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using camsim::Auth;
using camsim::SRtspSetup;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The profile sends input 0 over RTSP and input 1 over HTTP. Both carry the simulator's channel 101.
class CLiveCamera : public CSimulatedCamera {
 public:
  // The base class is built before m_rig, so Profile can already ask it for Port(). A test passes
  // another password to make the camera refuse the stream's credentials.
  explicit CLiveCamera(const SCameraSetup& setup = {.media = true}, const char* password = kCameraPassword)
      : CSimulatedCamera("fixed", setup), m_rig(Profile(setup.tls ? "https" : "http")) {
    // The credentials go into the device before BringUp makes the camera from it.
    m_rig.device.authentication = {kCameraUser, password, nullptr, nullptr};
    m_camera = m_rig.BringUp();
    // The audio streams need this switch: with it set back to false, a later test expects
    // "0/g711u" to end without a frame.
    Set("Audio/enabled", "true");
  }

  // The key is relative to channel 101, so "Audio/enabled" becomes
  // "/Streaming/channels/101/Audio/enabled".
  void Set(const std::string& key, const std::string& value) {
    Documents().SetValue("/Streaming/channels/101/" + key, value);
  }

  // A video id has three parts.
  CStreamViewer View(const std::string& id) const {
    IStreamController* stream = nullptr;
    // The id's own parser picks the call: "0/h264/0" parses as a video id, while "0/g711u" doesn't
    // and goes to CreateAudioStream. A failed creation is recorded with EXPECT, because ASSERT
    // can't be used in a function that returns a value.
    const bool video = SVideoStreamId::FromString(id).has_value();
    EXPECT_EQ(video ? m_camera->CreateVideoStream(stream, id) : m_camera->CreateAudioStream(stream, id),
              CError::Success());
    return CStreamViewer(stream);
  }

 private:
  // For input 1 and video over plain HTTP this gives the scheme "http", the simulator's own port
  // and the base "/Live/101/video". The RTSP entry names no port and shares one base between video
  // and audio, so there the pipeline must pick the medium itself.
  std::string Profile(const std::string& scheme) const {
    const auto streams = [&](const std::string& input, const std::string& medium) {
      return "<ValidValues conditions='" + input + "=0'><URL><Protocol>rtsp</Protocol>" +
             "<Base>/Streaming/Channels/101</Base></URL></ValidValues><ValidValues conditions='" + input +
             "=1'><URL><Protocol>" + scheme + "</Protocol><Port>" + std::to_string(Port()) + "</Port><Base>/Live/101/" +
             medium + "</Base></URL></ValidValues>";
    };
    return "<VideoStream>" + streams("camera", "video") + "</VideoStream><AudioStream>" + streams("input", "audio") +
           "</AudioStream>";
  }

  CCameraRig m_rig;
  boost::shared_ptr<CProfiledCamera> m_camera;
};

// One id for each pairing of medium and transport: video over RTSP and HTTP, then audio over RTSP
// and HTTP.
constexpr const char* kEachPipeline[] = {"0/h264/0", "1/h264/0", "0/g711u", "1/g711u"};

TEST(LiveStreams, EveryCodecComesOutOfThePadAndDecodes) {
  constexpr char kVideo[] = "Video/videoCodecType";
  constexpr char kAudio[] = "Audio/audioCompressionType";
  // The expected text is a picture size for video and a sample rate for audio. A-law and AAC
  // appear for input 0 alone, since the HTTP audio builder refuses both.
  const struct {
    const char* id;
    const char* setting;
    const char* codec;
    const char* decoded;
  } cases[] = {
      {"0/h264/0", kVideo, "H.264", "640x360"},    {"1/h264/0", kVideo, "H.264", "640x360"},
      {"0/mpeg4/0", kVideo, "MPEG4", "640x360"},   {"1/mpeg4/0", kVideo, "MPEG4", "640x360"},
      {"0/mjpeg/0", kVideo, "MJPEG", "640x360"},   {"1/mjpeg/0", kVideo, "MJPEG", "640x360"},
      {"0/g711u", kAudio, "G.711ulaw", "8000 Hz"}, {"1/g711u", kAudio, "G.711ulaw", "8000 Hz"},
      {"0/g726", kAudio, "G.726", "8000 Hz"},      {"1/g726", kAudio, "G.726", "8000 Hz"},
      {"0/g711a", kAudio, "G.711alaw", "8000 Hz"}, {"0/aac", kAudio, "AAC", "16000 Hz"},
  };
  CLiveCamera camera;
  for (const auto& c : cases) {
    // One camera serves all the cases, so its codec must be switched before the stream is opened.
    // A stream whose codec differs from what the camera sends ends without frames.
    camera.Set(c.setting, c.codec);
    const CStreamViewer viewer = camera.View(c.id);
    EXPECT_EQ(viewer.Decoded(), c.decoded) << c.id;
    EXPECT_TRUE(Eventually([&] { return viewer.TimeEvents() > 0; })) << c.id;
  }
}

// Each viewer is a temporary that is gone at the end of its statement, so the setups are recorded
// one after the other. A pipeline that also set up the other track would add an entry and fail the
// exact match.
TEST(LiveStreams, OnlyTheWantedMediumIsSetUpOverRtsp) {
  CLiveCamera camera;
  EXPECT_TRUE(camera.View("0/h264/0").WaitForFrames());
  EXPECT_TRUE(camera.View("0/g711u").WaitForFrames());
  EXPECT_THAT(camera.Rtsp().Setups(), ElementsAre(SRtspSetup{101, "video"}, SRtspSetup{101, "audio"}));
  EXPECT_TRUE(camera.Rtsp().WaitForClients(0));
}

TEST(LiveStreams, AnAwkwardPasswordWorksWithBothSchemesAndIsNotLogged) {
  // Created before the cameras, so that it covers both of them from the start.
  const CSystemLog log;
  for (const Auth auth : {Auth::Basic, Auth::Digest}) {
    const CLiveCamera camera({.auth = auth, .media = true});
    EXPECT_TRUE(camera.View("0/h264/0").WaitForFrames());
    EXPECT_TRUE(camera.View("1/h264/0").WaitForFrames());
  }
  // Finding the URL without credentials also shows that the log was really captured. Otherwise the
  // next check, that the percent-encoded "@" of the password is absent, would pass on an empty
  // log.
  EXPECT_THAT(log.Text(), HasSubstr("osid->codec = 2, sURL=rtsp://127.0.0.1/Streaming/Channels/101"));
  EXPECT_THAT(log.Text(), Not(HasSubstr("a%40b")));
}

// The frames are counted after the end has been seen, so none can still arrive and go unnoticed.
void ExpectEndWithoutFrames(const CLiveCamera& camera, const char* id) {
  const CStreamViewer viewer = camera.View(id);
  EXPECT_TRUE(viewer.WaitForEnd()) << id;
  EXPECT_EQ(viewer.FrameCount(), 0U) << id;
}

TEST(LiveStreams, AWrongPasswordOrARefusedPortEndsOnTheBus) {
  CLiveCamera camera({.media = true}, "wrong");
  for (const char* id : kEachPipeline) {
    ExpectEndWithoutFrames(camera, id);
  }
  // The first round reaches a camera that turns the password down. From here on the connection
  // itself fails, and the streams must end in the same way.
  camera.GoDown();
  for (const char* id : kEachPipeline) {
    ExpectEndWithoutFrames(camera, id);
  }
}

TEST(LiveStreams, ACameraThatSendsSomethingElseEndsOnTheBus) {
  CLiveCamera camera;
  // Both u-law requests now meet an A-law camera. The MJPEG requests rely on the simulator's video
  // codec having been left at something else.
  camera.Set("Audio/audioCompressionType", "G.711alaw");
  for (const char* id : {"0/mjpeg/0", "1/mjpeg/0", "0/g711u", "1/g711u"}) {
    ExpectEndWithoutFrames(camera, id);
  }
  camera.Set("Audio/enabled", "false");
  ExpectEndWithoutFrames(camera, "0/g711u");
  camera.AnswerGarbage();
  ExpectEndWithoutFrames(camera, "1/h264/0");
}

TEST(LiveStreams, ACameraThatDiesMidStreamEndsOnTheBus) {
  CLiveCamera camera;
  for (const char* id : kEachPipeline) {
    const CStreamViewer viewer = camera.View(id);
    // Frames must have arrived before the camera goes down, or the end could come from a failed
    // connection instead of a broken stream.
    ASSERT_TRUE(viewer.WaitForFrames()) << id;
    camera.GoDown();
    EXPECT_TRUE(viewer.WaitForEnd()) << id;
    camera.ComeBack();
  }
}

TEST(LiveStreams, AStreamCanBeDeletedWhileItIsStillConnecting) {
  CLiveCamera camera;
  camera.Stall();
  {
    const CStreamViewer viewer = camera.View("1/h264/0");
    // Waits until the request has reached the stalled camera, so the viewer is destroyed at the
    // closing brace with its answer still outstanding.
    ASSERT_TRUE(Eventually([&] { return !camera.Requests("/Live").empty(); }));
  }
  for (const char* id : kEachPipeline) {
    // The temporary viewer is destroyed at once, at whatever point its connection has reached.
    camera.View(id);
  }
  EXPECT_TRUE(camera.Rtsp().WaitForClients(0));
}

TEST(LiveStreams, HttpsNeedsATrustedCertificateUnlessTheHostIsExempt) {
  EXPECT_TRUE(CLiveCamera({.tls = true, .media = true}).View("1/h264/0").WaitForFrames());

  const CLiveCamera stranger({.tls = true, .trusted = false, .media = true});
  ExpectEndWithoutFrames(stranger, "1/h264/0");
  ExpectEndWithoutFrames(stranger, "1/g711u");
  // The handshake fails before any HTTP request is sent, so the stranger sees neither a path nor
  // credentials.
  EXPECT_THAT(stranger.Requests(), IsEmpty());

  // The camera is already up and has failed twice, so the exemption must take effect for a stream
  // opened later. It is removed again because the environment is shared with the other tests in
  // this process.
  setenv("BRISQ_TLS_UNVERIFIED_HOSTS", "127.0.0.1", 1);
  EXPECT_TRUE(stranger.View("1/g711u").WaitForFrames());
  unsetenv("BRISQ_TLS_UNVERIFIED_HOSTS");
}

TEST(LiveStreams, ANewStreamTellsEveryOlderOneOfItsIdAndNoOther) {
  const CLiveCamera camera;
  // The other id differs from the first in its last part for video and in its input for audio.
  for (const auto& [id, otherId] : {std::pair("0/h264/0", "0/h264/1"), std::pair("0/g711u", "1/g711u")}) {
    const CStreamViewer other = camera.View(otherId);
    const CStreamViewer first = camera.View(id);
    const CStreamViewer second = camera.View(id);
    const CStreamViewer third = camera.View(id);
    // The first stream hears of the second and the third, the second hears of the third, and the
    // third has no successor, which gives 2, 1 and 0. The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_THAT(
        (std::vector{other.Invalidations(), first.Invalidations(), second.Invalidations(), third.Invalidations()}),
        ElementsAre(0, 2, 1, 0))
        << id;
  }
}

}  // namespace
}  // namespace plenvar::test
