// Live video and audio as a recorder gets them from the plug-in.

#include <string>

#include <gmock/gmock.h>

#include "tests/plugin/loaded_plugin.h"
#include "tests/support/stream_viewer.h"
#include "tests/support/system_log.h"

namespace plenvar::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

using CreateStream = decltype(&IDeviceController::createVideoStream);

// The pointer to member lets video and audio share this helper, video being the default. An id
// such as "0/h264/1" gives the camera, the codec and the stream.
CStreamViewer View(IDeviceController& controller, const char* id,
                   CreateStream create = &IDeviceController::createVideoStream) {
  IStreamController* stream = nullptr;
  EXPECT_EQ(host::Await([&](const CCallback& done) { (controller.*create)(stream, id, done); }), CError::Success());
  return CStreamViewer(stream);
}

// Writes the settings of stream 0 of camera 0, which is the stream viewed as "0/h264/0" or
// "0/mjpeg/0". The frame rate stays the same, so a test varies only codec and resolution.
CError Configure(IDeviceController& controller, const std::string& codec, const std::string& resolution) {
  return host::WriteProperty(controller, "VideoResourceConfig",
                             "<VideoResourceStream><Codec>" + codec + "</Codec><Resolution>" + resolution +
                                 "</Resolution><FrameRate>25</FrameRate></VideoResourceStream>",
                             {{"camera", "0"}, {"stream", "0"}});
}

TEST(LiveMedia, VideoAndAudioOfAnEncoderInputFlowAndNoLogShowsThePassword) {
  CHostedCamera camera("encoder", {.auth = camsim::Auth::Digest, .media = true});
  const CSystemLog log;
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);

  const CStreamViewer video = View(*controller, "2/h264/0");
  EXPECT_EQ(video.Decoded(), "640x360");
  // Only a fisheye's caps carry a warp; the fisheye test below checks the opposite case.
  EXPECT_THAT(video.Caps(), Not(HasSubstr("warp")));
  EXPECT_EQ(View(*controller, "2/g711u", &IDeviceController::createAudioStream).Decoded(), "8000 Hz");

  // The match is exact and ordered: each stream sets up its own track and no other, and both come
  // from channel 501, which serves input 2 of this encoder.
  EXPECT_THAT(camera.Rtsp().Setups(),
              testing::ElementsAre(camsim::SRtspSetup{501, "video"}, camsim::SRtspSetup{501, "audio"}));
  // Both spellings are searched because a login inside a URL has its "@" percent-encoded as "%40".
  EXPECT_THAT(log.Text() + camera.DeviceLog(), AllOf(Not(HasSubstr("a@b")), Not(HasSubstr("a%40b"))));
}

TEST(LiveMedia, NewSettingsTellTheOldStreamAndShapeTheNext) {
  const CHostedCamera camera("fixed", {.media = true});
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  // Shows stream 1, which no write in this test touches. The check at the end holds it to no
  // invalidation across all the writes.
  const CStreamViewer bystander = View(*controller, "0/h264/1");
  const CStreamViewer first = View(*controller, "0/h264/0");
  ASSERT_EQ(first.Decoded(), "640x360");

  // A CError is true when it holds an error, so this expects the resolution to be refused. A
  // refused write must not disturb the running stream.
  EXPECT_TRUE(Configure(*controller, "h264", "1x1"));
  EXPECT_EQ(first.Invalidations(), 0);

  ASSERT_EQ(Configure(*controller, "h264", "320x240"), CError::Success());
  // A viewer is told once that its stream is out of date. It does not change over by itself: the
  // new size shows in a stream created afterwards.
  EXPECT_EQ(first.Invalidations(), 1);
  const CStreamViewer second = View(*controller, "0/h264/0");
  EXPECT_EQ(second.Decoded(), "320x240");

  ASSERT_EQ(Configure(*controller, "mjpeg", "640x480"), CError::Success());
  EXPECT_EQ(second.Invalidations(), 1);
  // The codec is part of the id, so after the change the same stream is asked for as mjpeg.
  EXPECT_EQ(View(*controller, "0/mjpeg/0").Decoded(), "640x480");
  EXPECT_EQ(bystander.Invalidations(), 0);
}

TEST(LiveMedia, AFisheyeStreamCarriesItsWarpAndItsMount) {
  const CHostedCamera camera("fisheye", {.media = true});
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  const CStreamViewer first = View(*controller, "0/h264/0");
  EXPECT_EQ(first.Decoded(), "640x360");
  EXPECT_THAT(first.Caps(), AllOf(HasSubstr("warp=(string)fisheye"), HasSubstr("mount=(string)Ceiling")));

  ASSERT_EQ(host::WriteProperty(*controller, "VpaPanoramicMount", "Wall", {{"camera", "0"}}), CError::Success());
  // The mount travels in the caps, so changing it outdates a running stream just as a new
  // resolution does.
  EXPECT_EQ(first.Invalidations(), 1);
  const CStreamViewer second = View(*controller, "0/h264/0");
  // Caps are settled only once data flows, so wait for frames before reading them.
  ASSERT_TRUE(second.WaitForFrames());
  EXPECT_THAT(second.Caps(), HasSubstr("mount=(string)Wall"));
}

// The names of caps fields are never freed.
TEST(LiveMedia, ASessionNamesNoCapsFieldAfterItsRandomNumber) {
  const CHostedCamera camera("fixed", {.media = true});
  const CLoadedPlugin plugin;
  const auto controller = plugin.Open(camera);
  // Kept as a raw pointer beside the viewer, because the test needs the pipeline itself further
  // down.
  IStreamController* stream = nullptr;
  ASSERT_FALSE(host::Await([&](const CCallback& done) { controller->createVideoStream(stream, "0/h264/0", done); }));
  const CStreamViewer viewer(stream);
  ASSERT_TRUE(viewer.WaitForFrames());

  g_autoptr(GstElement) depayloader = gst_bin_get_by_name(GST_BIN(stream->getPipeline()), "videodepay");
  // These are the caps on the depayloader's first sink pad, where the RTP session's fields are
  // still present. They are null until negotiated, hence the wait for frames above.
  g_autoptr(GstCaps) caps = gst_pad_get_current_caps(GST_PAD(depayloader->sinkpads->data));
  g_autofree gchar* fields = gst_caps_to_string(caps);
  // Finding "encoding-name" proves that these are the RTP caps. A field name with the session's
  // random ssrc in it would be interned anew for every session, and a recorder that runs for
  // months would keep growing.
  EXPECT_THAT(fields, AllOf(HasSubstr("encoding-name"), Not(HasSubstr("ssrc-"))));
}

// Creating the stream succeeds, as View expects, even though no audio will come. The failure
// arrives later, as the end of the stream on the pipeline's bus.
TEST(LiveMedia, AudioThatTheCameraCannotGiveEndsOnTheBus) {
  const CHostedCamera camera("fisheye");
  const CLoadedPlugin plugin;
  EXPECT_TRUE(View(*plugin.Open(camera), "0/g711u", &IDeviceController::createAudioStream).WaitForEnd());
}

TEST(LiveMedia, AStreamOutlivesItsControllerAndThePluginLoadsAgain) {
  const CHostedCamera camera("fixed", {.media = true});
  // The controller goes at the end of the return statement and the plug-in as the lambda returns,
  // so the viewer comes out with both already gone.
  const auto viewAndUnload = [&] {
    const CLoadedPlugin plugin;
    return View(*plugin.Open(camera), "0/h264/0");
  };
  const CStreamViewer first = viewAndUnload();
  // The plug-in is loaded a second time while the first stream still lives. Both must go on
  // decoding.
  const CStreamViewer second = viewAndUnload();
  EXPECT_EQ(first.Decoded(), "640x360");
  EXPECT_EQ(second.Decoded(), "640x360");
}

}  // namespace
}  // namespace plenvar::test
