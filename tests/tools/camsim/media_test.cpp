#include <boost/algorithm/string/join.hpp>
#include <gmock/gmock.h>
#include <gst/app/gstappsink.h>

#include "tests/support/simulated_camera.h"
#include "tests/support/waiting.h"
#include "tools/camsim/glib_owner.h"

namespace plenvar::test {
namespace {

using namespace camsim;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kBuffers = 4;
constexpr GstClockTime kPatienceNs = std::chrono::nanoseconds(kPatience).count();

// A client made of stock elements. Its source is named "source".
class CPlayer {
 public:
  CPlayer(const std::string& description, std::string wantedMedium = "video") : m_medium(std::move(wantedMedium)) {
    m_pipeline.reset(gst_parse_launch((description + " ! appsink name=sink sync=false").c_str(), nullptr));
    if (description.starts_with("rtspsrc")) {
      g_signal_connect(Element("source").get(), "select-stream", G_CALLBACK(OnSelectStream), this);
    }
    gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
  }
  ~CPlayer() { gst_element_set_state(m_pipeline.get(), GST_STATE_NULL); }

  // The caps of what flows; empty when the flow doesn't last for a few buffers.
  std::string Play() {
    std::string caps;
    for (int i = 0; i < kBuffers; ++i) {
      const auto sample =
          Own(gst_app_sink_try_pull_sample(GST_APP_SINK(Element("sink").get()), kPatienceNs), gst_sample_unref);
      if (!sample) return "";
      caps = TakeText(gst_caps_to_string(gst_sample_get_caps(sample.get())));
    }
    return caps;
  }

  // Whether the stream ends or fails.
  bool Breaks() {
    const auto sink = Element("sink");
    const auto bus = Own(gst_element_get_bus(m_pipeline.get()));
    return Eventually([&] {
      Own(gst_app_sink_try_pull_sample(GST_APP_SINK(sink.get()), 0), gst_sample_unref);
      const auto types = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS);
      return Own(gst_bus_pop_filtered(bus.get(), types), gst_message_unref) != nullptr;
    });
  }

 private:
  using ElementPtr = std::unique_ptr<GstElement, void (*)(gpointer)>;

  static gboolean OnSelectStream(GstElement*, guint, GstCaps* caps, CPlayer* self) {
    return self->m_medium == gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
  }

  ElementPtr Element(const char* name) { return Own(gst_bin_get_by_name(GST_BIN(m_pipeline.get()), name)); }

  const std::string m_medium;
  ElementPtr m_pipeline{nullptr, gst_object_unref};
};

std::string Chain(const std::vector<std::string>& elements) { return boost::join(elements, " ! "); }

std::string Login(const std::string& password) {
  return std::string(" name=source user-id=") + kCameraUser + " user-pw=\"" + password + "\"";
}

std::string RtspSource(CCameraSimulator& camera, const std::string& password = kCameraPassword) {
  return "rtspsrc protocols=tcp latency=0" + Login(password) +
         " location=rtsp://127.0.0.1:" + std::to_string(camera.Rtsp().Port()) +
         "/Streaming/Channels/102?transportmode=unicast";
}

std::string HttpSource(CCameraSimulator& camera, const std::string& medium) {
  return "souphttpsrc proxy=\"\" is-live=true do-timestamp=true" + Login(kCameraPassword) +
         " location=" + camera.Http().Url("/Live/102/" + medium) + " ! multipartdemux";
}

void Configure(CCameraSimulator& camera, const std::string& name, const std::string& value) {
  camera.Documents().SetValue("/Streaming/channels/102/" + name, value);
}

TEST(SimulatedMedia, VideoFollowsTheChannelSettings) {
  const struct {
    std::string codec, depayloader, partType, decoder;
  } cases[] = {
      {"H.264", "rtph264depay", "video/h264 ! capssetter join=false replace=true caps=video/x-h264",
       "h264parse ! avdec_h264"},
      {"MPEG4", "rtpmp4vdepay",
       "video/mpeg4 ! capssetter join=false replace=true caps=video/mpeg,mpegversion=4,systemstream=false",
       "mpeg4videoparse ! avdec_mpeg4"},
      {"MJPEG", "rtpjpegdepay", "image/jpeg", "jpegdec"},
  };
  CSimulatedCamera camera("fixed", {.media = true});
  Configure(camera, "Video/videoResolutionHeight", "240");
  const auto hasSize = HasSubstr("width=(int)320, height=(int)240");
  for (const auto& [codec, depayloader, partType, decoder] : cases) {
    Configure(camera, "Video/videoCodecType", codec);
    EXPECT_THAT(CPlayer(Chain({RtspSource(camera), depayloader, decoder})).Play(), hasSize) << codec;
    EXPECT_THAT(CPlayer(Chain({HttpSource(camera, "video"), partType, decoder})).Play(), hasSize) << codec;
  }
}

TEST(SimulatedMedia, AudioFollowsTheChannelSettingsAndPlaysWithoutTheVideo) {
  const struct {
    std::string codec, decoder, partType;
  } cases[] = {
      {"G.711ulaw", "rtppcmudepay ! mulawdec", "audio/pcmu"},
      {"G.711alaw", "rtppcmadepay ! alawdec", "audio/pcma"},
      {"G.726", "rtpg726depay ! avdec_g726", "audio/32kadpcm"},
      {"AAC", "rtpmp4gdepay ! avdec_aac", ""},
  };
  CSimulatedCamera camera("fixed", {.auth = Auth::Basic, .media = true});
  Configure(camera, "Audio/enabled", "true");
  for (const auto& [codec, decoder, partType] : cases) {
    Configure(camera, "Audio/audioCompressionType", codec);
    EXPECT_THAT(CPlayer(Chain({RtspSource(camera), decoder}), "audio").Play(), HasSubstr("audio/x-raw")) << codec;
    if (partType.empty()) continue;
    EXPECT_EQ(CPlayer(HttpSource(camera, "audio")).Play(), partType);
  }
  EXPECT_EQ(camera.Rtsp().Setups(), std::vector<SRtspSetup>(std::size(cases), {102, "audio"}));
}

TEST(SimulatedMedia, RtspRefusesAWrongPassword) {
  CSimulatedCamera camera("fixed", {.media = true});
  EXPECT_TRUE(CPlayer(RtspSource(camera, "wrong")).Breaks());
  EXPECT_THAT(camera.Rtsp().Setups(), ElementsAre());
}

TEST(SimulatedMedia, StreamsBreakWhenTheCameraGoesDownAndPlayWhenItIsBack) {
  CSimulatedCamera camera("fixed", {.media = true});
  Configure(camera, "Audio/enabled", "true");
  for (const std::string& source : {RtspSource(camera), HttpSource(camera, "video")}) {
    CPlayer player(source);
    ASSERT_NE(player.Play(), "");
    camera.GoDown();
    EXPECT_TRUE(player.Breaks());
    camera.ComeBack();
    EXPECT_NE(CPlayer(source).Play(), "");
  }
  EXPECT_TRUE(camera.Rtsp().WaitForClients(0));
}

}  // namespace
}  // namespace plenvar::test
