#include "platform/gst/elements.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gst/check/gstharness.h>

namespace plenvar::gst {
namespace {

using testing::ElementsAre;
using namespace std::string_literals;

// One element between a source and a sink that the test plays.
class CHarness {
 public:
  CHarness(const std::string& element, const char* caps) : m_harness(gst_harness_new_parse(element.c_str())) {
    gst_harness_set_src_caps_str(m_harness, caps);
  }
  ~CHarness() { gst_harness_teardown(m_harness); }

  // What comes out for these bytes, or null. It must lie in the memory that went in.
  GstBuffer* Pass(const std::string& bytes, GstClockTime time = GST_CLOCK_TIME_NONE) {
    g_autoptr(GstBuffer) in = gst_buffer_new_memdup(bytes.data(), bytes.size());
    GST_BUFFER_PTS(in) = time;
    EXPECT_EQ(gst_harness_push(m_harness, gst_buffer_ref(in)), GST_FLOW_OK);
    GstBuffer* out = gst_harness_try_pull(m_harness);
    EXPECT_TRUE(!out || gst_buffer_peek_memory(out, 0) == gst_buffer_peek_memory(in, 0)) << "copied";
    return out;
  }

  void Feed(const std::string& bytes, GstClockTime time = GST_CLOCK_TIME_NONE) {
    g_autoptr(GstBuffer) out = Pass(bytes, time);
    EXPECT_TRUE(out);
  }

  testing::AssertionResult HasCaps(const std::string& text) const {
    g_autoptr(GstCaps) wanted = gst_caps_from_string(text.c_str());
    g_autoptr(GstCaps) caps = gst_pad_get_current_caps(m_harness->sinkpad);
    g_autofree gchar* found = gst_caps_to_string(caps);
    return testing::AssertionResult(caps && gst_caps_is_strictly_equal(caps, wanted)) << found;
  }

  // The names of the events that came out since the last call.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    while (GstEvent* event = NextEvent()) {
      names.emplace_back(GST_EVENT_TYPE_NAME(event));
      gst_event_unref(event);
    }
    return names;
  }

  GstEvent* NextEvent() { return gst_harness_try_pull_event(m_harness); }
  void SetTime(GstClockTime time) { gst_harness_set_time(m_harness, time); }

 private:
  GstHarness* const m_harness;
};

class Elements : public testing::Test {
 protected:
  Elements() {
    gst_init(nullptr, nullptr);
    RegisterElements();
  }
};

// The headers of a picture whose comment looks like a frame header, with padding before the real one.
std::string Jpeg(char width, char height) {
  return "\xFF\xD8\xFF\xFE\x00\x0B\xFF\xC0\x00\x11\x08\x00\x01\x00\x01\xFF\xFF\xC0\x00\x11\x08\x01"s + height + '\x02' +
         width;
}

TEST_F(Elements, TheTimeEventComesOncePerFrameWithTheWallClockTime) {
  CHarness harness("pv_timeeventgen event_subtype=reception_time", "application/x-rtp");
  harness.Events();

  const guint64 before = g_get_real_time() * GST_USECOND;
  harness.Feed("first packet", 0);
  const guint64 after = g_get_real_time() * GST_USECOND;
  g_autoptr(GstEvent) event = harness.NextEvent();
  ASSERT_TRUE(event && gst_event_has_name(event, kTimeEventName));
  guint64 time = 0;
  gst_structure_get_uint64(gst_event_get_structure(event), kTimeEventTime, &time);
  EXPECT_THAT(time, testing::AllOf(testing::Ge(before), testing::Le(after)));
  EXPECT_STREQ(gst_structure_get_string(gst_event_get_structure(event), kTimeEventSubtype), "reception_time");

  harness.Feed("second packet", 0);
  EXPECT_THAT(harness.Events(), ElementsAre());
  harness.Feed("next frame", GST_SECOND);
  harness.Feed("no time");
  harness.Feed("no time");
  EXPECT_EQ(harness.Events().size(), 3U);
}

TEST_F(Elements, TheCapsSetterAddsOnlyWhatTheStreamLacks) {
  CHarness harness(R"(pv_capssetter defaults="any,warp=(string)on,width=(int)1")", "video/x-h264,width=640");
  harness.Feed("frame");
  EXPECT_TRUE(harness.HasCaps("video/x-h264,width=640,warp=(string)on"));
}

TEST_F(Elements, TheJpegParserAnnouncesEachSizeAheadOfItsPicturesAndDropsRubbish) {
  CHarness harness("pv_jpegparse", "image/jpeg");
  for (const std::string& rubbish : {"x"s, "no picture at all"s, Jpeg(1, 1).substr(0, 22),
                                     "\xFF\xD8\xFF\xE0\x00\x00........"s, "\xFF\xD8\xFF\xE0\xFF\xFF........"s}) {
    EXPECT_EQ(harness.Pass(rubbish), nullptr);
  }

  harness.Feed(Jpeg(0, 0), 0);
  harness.Feed(Jpeg(0, 0), GST_SECOND);
  EXPECT_THAT(harness.Events(), ElementsAre("stream-start", "caps", "segment"));
  EXPECT_TRUE(harness.HasCaps("image/jpeg,parsed=true,width=512,height=256,framerate=0/1"));

  harness.SetTime(2 * GST_SECOND);
  g_autoptr(GstBuffer) untimed = harness.Pass(Jpeg(8, 4));
  EXPECT_EQ(GST_BUFFER_PTS(untimed), 2 * GST_SECOND);
  EXPECT_THAT(harness.Events(), ElementsAre("caps"));
  EXPECT_TRUE(harness.HasCaps("image/jpeg,parsed=true,width=520,height=260,framerate=0/1"));
}

TEST_F(Elements, TheAudioParsersCompleteTheCapsAndTimeBuffersByTheirSize) {
  const std::string g726 = "audio/x-adpcm,layout=g726,rate=8000,channels=1,";
  const struct {
    const char* element;
    const char* in;
    std::string out;
    GstClockTime milliseconds;  // of 240 bytes
  } cases[] = {
      {"pv_g711parse", "audio/x-mulaw", "audio/x-mulaw,rate=8000,channels=1", 30},
      {"pv_g711parse", "audio/x-alaw,rate=0", "audio/x-alaw,rate=8000,channels=1", 30},
      {"pv_g711parse", "audio/x-alaw,rate=12000,channels=2", "audio/x-alaw,rate=12000,channels=2", 10},
      {"pv_g726parse default-bitrate=24000", "audio/x-adpcm", g726 + "bitrate=24000,block_align=3", 80},
      {"pv_g726parse default-bitrate=24000", "audio/x-adpcm,bitrate=16000", g726 + "bitrate=16000,block_align=2", 120},
      {"pv_g726parse default-bitrate=64000", "audio/x-adpcm", g726 + "bitrate=32000,block_align=4", 60},
      {"pv_g726parse", "audio/x-adpcm", g726 + "bitrate=32000,block_align=4", 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element + " "s + c.in);
    CHarness harness(c.element, c.in);
    const std::string samples(240, 'x');
    harness.Feed(samples, GST_SECOND);
    g_autoptr(GstBuffer) untimed = harness.Pass(samples);
    EXPECT_EQ(GST_BUFFER_PTS(untimed), GST_SECOND + c.milliseconds * GST_MSECOND);
    EXPECT_EQ(GST_BUFFER_DURATION(untimed), c.milliseconds * GST_MSECOND);
    EXPECT_TRUE(harness.HasCaps(c.out));
  }
}

TEST_F(Elements, TheRtspSourceUsesTheConfiguredPortOnlyForAHostWithoutOne) {
  setenv("PV_RTSP_PORT", "8554", 1);
  const std::pair<const char*, const char*> cases[] = {
      {"rtsp://cam", "rtsp://cam:8554"},
      {"rtsp://user:p%3Aw@cam/a:b?c=d@e", "rtsp://user:p%3Aw@cam:8554/a:b?c=d@e"},
      {"rtsp://[::1]/a", "rtsp://[::1]:8554/a"},
      {"rtsp://[::1]:554/a", "rtsp://[::1]:554/a"},
      {"rtsp://cam:5540/a", "rtsp://cam:5540/a"},
      {"rtsp:///", "rtsp:///"},
  };
  for (const auto& [given, used] : cases) {
    g_autoptr(GstElement) source = GST_ELEMENT(gst_object_ref_sink(CreateRtspSource("source")));
    g_object_set(source, "location", given, nullptr);
    gst_element_set_state(source, GST_STATE_READY);
    g_autofree gchar* location = nullptr;
    g_object_get(source, "location", &location, nullptr);
    gst_element_set_state(source, GST_STATE_NULL);
    EXPECT_STREQ(location, used);
  }
  unsetenv("PV_RTSP_PORT");
}

TEST_F(Elements, AnOptionalPropertyIsSetOnlyWhereTheElementHasIt) {
  g_autoptr(GstElement) parser = GST_ELEMENT(gst_object_ref_sink(CreateH264Parse("parser")));
  const GLogLevelFlags before = g_log_set_always_fatal(G_LOG_LEVEL_WARNING);
  SetPropertyIfPresent(parser, "access-unit", FALSE);
  SetPropertyIfPresent(parser, "disable-passthrough", TRUE);
  g_log_set_always_fatal(before);

  gboolean value = FALSE;
  g_object_get(parser, "disable-passthrough", &value, nullptr);
  EXPECT_TRUE(value);
}

}  // namespace
}  // namespace plenvar::gst
