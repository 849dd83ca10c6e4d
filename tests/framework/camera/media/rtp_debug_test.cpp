/*
 * Sends hand-made packets and a real JPEG stream through the RTP debug element, and checks that
 * the data comes out unchanged and that breaks in the stream are logged. The fixture puts a
 * source, the element and a sink into one pipeline but leaves them unlinked, so a test can set
 * properties first. Play then links and starts them, and Pass moves buffers through one at a time
 * and returns the lines logged meanwhile. GStreamer calls Record on the thread that logs, so the
 * lines are guarded by a mutex. The last two tests work on pads and properties without starting
 * the pipeline.
 */
#include "framework/camera/media/rtp_debug.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gst/app/app.h>
#include <gst/rtp/gstrtpbuffer.h>

#include "framework/services/gst_holders.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using gst::ref_gptr;
using testing::ElementsAre;
using testing::IsEmpty;
using Buffer = ref_gptr<GstBuffer>;

// GstClockTime counts nanoseconds, hence the conversion. It bounds each wait for a sample, so a
// lost buffer fails the test instead of hanging it.
constexpr GstClockTime kTimeout = std::chrono::nanoseconds(kPatience).count();

// The buffer time is the RTP timestamp taken as whole seconds, so timestamp 5 gives 5000000000,
// the figure expected in the log lines.
Buffer Packet(guint16 sequence, guint32 timestamp, guint32 ssrc = 0xa, guint8 payloadType = 96) {
  auto buffer = Buffer::xfer(gst_rtp_buffer_new_allocate(/*payload_len=*/4, 0, 0));
  GST_BUFFER_PTS(buffer.get()) = timestamp * GST_SECOND;
  GstRTPBuffer rtp{};
  gst_rtp_buffer_map(buffer.get(), GST_MAP_WRITE, &rtp);
  gst_rtp_buffer_set_seq(&rtp, sequence);
  gst_rtp_buffer_set_timestamp(&rtp, timestamp);
  gst_rtp_buffer_set_ssrc(&rtp, ssrc);
  gst_rtp_buffer_set_payload_type(&rtp, payloadType);
  // The mapping must be released before the packet is handed on, since it holds the buffer's
  // memory open for writing.
  gst_rtp_buffer_unmap(&rtp);
  return buffer;
}

// The bytes are copied, so the string may be a temporary.
Buffer Bytes(const std::string& bytes) { return Buffer::xfer(gst_buffer_new_memdup(bytes.data(), bytes.size())); }

// The element between an application source and an application sink, with its log lines recorded.
class RtpDebug : public testing::Test {
 protected:
  RtpDebug() {
    // The fixture's address serves as the user data, which is also how the destructor finds this
    // function to remove it.
    gst_debug_add_log_function(Record, this, nullptr);
    gst_app_src_set_caps(GST_APP_SRC(m_source), m_caps.get());
    // A synchronising sink would hold a packet back until its buffer time, half a minute for
    // timestamp 30.
    g_object_set(m_sink, "sync", FALSE, nullptr);
    // The pipeline takes ownership of the three elements, so the fixture keeps plain pointers to
    // them.
    gst_bin_add_many(m_pipeline.get<GstBin>(), m_source, m_element, m_sink, nullptr);
  }

  ~RtpDebug() override {
    // Stopping the pipeline ends its streaming threads before the log function and the fixture's
    // members go away.
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    gst_debug_remove_log_function_by_data(this);
  }

  void Play() {
    // The "sink_%d" template makes the element create a new pad for this link. A failed assertion
    // here returns from Play, not from the test that called it.
    ASSERT_TRUE(gst_element_link_pads(m_source, "src", m_element, "sink_%d") && gst_element_link(m_element, m_sink));
    gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
  }

  // Expects the very buffers to come out at the far end, and returns what was logged since the last call.
  std::vector<std::string> Pass(const std::vector<Buffer>& buffers) {
    for (const Buffer& buffer : buffers) {
      // The push takes over a reference, so an extra one is given away. The test's own reference
      // lets it compare the memory afterwards and send the same buffer twice.
      gst_app_src_push_buffer(GST_APP_SRC(m_source), gst_buffer_ref(buffer.get()));
      g_autoptr(GstSample) sample = gst_app_sink_try_pull_sample(GST_APP_SINK(m_sink), kTimeout);
      // Comparing the memory pointers shows that the payload wasn't copied, even if the GstBuffer
      // around it is a new one.
      EXPECT_TRUE(sample && gst_caps_is_equal(gst_sample_get_caps(sample), m_caps.get()) &&
                  gst_buffer_peek_memory(gst_sample_get_buffer(sample), 0) == gst_buffer_peek_memory(buffer.get(), 0));
    }
    const std::lock_guard lock(m_mutex);
    // Taking the lines also empties the list, so the next call starts afresh.
    return std::exchange(m_lines, {});
  }

  static void Record(GstDebugCategory* category, GstDebugLevel level, const gchar* /*file*/, const gchar* /*function*/,
                     gint /*line*/, GObject* /*object*/, GstDebugMessage* message, gpointer fixture) {
    // Messages of level NONE get past any debug threshold, so the test needs no debug settings.
    // The other levels and categories are dropped.
    if (level != GST_LEVEL_NONE || gst_debug_category_get_name(category) != std::string("rtpdebug")) return;
    auto& self = *static_cast<RtpDebug*>(fixture);
    const std::lock_guard lock(self.m_mutex);
    self.m_lines.emplace_back(gst_debug_message_get(message));
  }

  std::mutex m_mutex;
  std::vector<std::string> m_lines;
  GstElement* const m_element = gstrtpdebug::CreateRtpDebugSrc(&brisq_gstcontext::CGstContext::Get(), "debug");
  GstElement* const m_source = gst_element_factory_make("appsrc", nullptr);
  GstElement* const m_sink = gst_element_factory_make("appsink", nullptr);
  const ref_gptr<GstCaps> m_caps = ref_gptr<GstCaps>::xfer(gst_caps_from_string("application/x-rtp, media=video"));
  const ref_gptr<GstElement> m_pipeline = ref_gptr<GstElement>::xfer(gst_pipeline_new(nullptr));
};

TEST_F(RtpDebug, LogsEachBreakOnceWhateverItsFlags) {
  g_object_set(m_element, "debugcaps", FALSE, "flags", 0, nullptr);
  Play();
  // Going from 65535 to 0 is the normal wrap of a 16-bit sequence number and not a break.
  EXPECT_THAT(Pass({Packet(65534, 10), Packet(65535, 10), Packet(0, 20)}), IsEmpty());
  // Packet 1 is missing, so 2 is reported against 0. Packet 3 follows 2 and adds no line.
  EXPECT_THAT(Pass({Packet(2, 30), Packet(3, 30)}), ElementsAre("get sequence number not continuous 2(old:0)"));
  // Sequence 4 continues from 3, so just the source, the timestamp and the payload type are
  // reported. Packet 5 keeps the new values and is silent, which shows that they have become the
  // reference.
  EXPECT_THAT(Pass({Packet(4, 5, 0xb, 8), Packet(5, 6, 0xb, 8)}),
              ElementsAre("get different ssrc value 0x0000000b(origin 0x0000000a), sequence 4",
                          "get timestamp 5 (buffer time 5000000000) prior to latest one 30 (buffer time 30000000000), "
                          "sequence 4",
                          "get payload type changed 8(old:96), sequence 4"));
}

TEST_F(RtpDebug, PassesWhatIsNoRtpPacketUnread) {
  g_object_set(m_element, "debugcaps", FALSE, nullptr);
  Play();
  // One byte is less than the 12-byte RTP header, although its top bits do say version 2. The next
  // buffer is long enough, but its top bits say version 0.
  const Buffer tooShort = Bytes("\x80");
  const Buffer wrongVersion = Bytes(std::string(20, '\x01'));
  // Sequence 8 is accepted as following 7, so the buffers in between left the element's state
  // alone.
  EXPECT_THAT(Pass({tooShort, Packet(7, 1), wrongVersion, tooShort, Packet(8, 2)}), IsEmpty());
}

// Between a payloader and a depayloader, which must negotiate their caps through it.
TEST_F(RtpDebug, LetsARealStreamThroughWithoutABreak) {
  constexpr int kFrames = 20;
  GstBin* const bin = m_pipeline.get<GstBin>();
  // The bin held the only reference to the application source, so m_source must not be used after
  // this. The later Pass has no buffers and doesn't touch it.
  gst_bin_remove(bin, m_source);
  GstElement* const source = gst_element_factory_make("videotestsrc", nullptr);
  GstElement* const encoder = gst_element_factory_make("jpegenc", nullptr);
  GstElement* const payloader = gst_element_factory_make("rtpjpegpay", nullptr);
  GstElement* const depayloader = gst_element_factory_make("rtpjpegdepay", nullptr);
  ASSERT_TRUE(source && encoder && payloader && depayloader);
  g_object_set(source, "num-buffers", kFrames, nullptr);
  g_object_set(payloader, "mtu", 400, nullptr);  // several packets to a frame
  g_object_set(m_element, "debugcaps", FALSE, nullptr);
  gst_bin_add_many(bin, source, encoder, payloader, depayloader, nullptr);
  ASSERT_TRUE(gst_element_link_many(source, encoder, payloader, nullptr) &&
              gst_element_link_pads(payloader, "src", m_element, "sink_%d") &&
              gst_element_link_many(m_element, depayloader, m_sink, nullptr));
  gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);

  int frames = 0;
  // A null sample means either the end of the stream or a timeout. The end-of-stream check after
  // the loop tells them apart.
  while (GstSample* const sample = gst_app_sink_try_pull_sample(GST_APP_SINK(m_sink), kTimeout)) {
    EXPECT_TRUE(gst_structure_has_name(gst_caps_get_structure(gst_sample_get_caps(sample), 0), "image/jpeg"));
    gst_sample_unref(sample);
    ++frames;
  }
  EXPECT_EQ(frames, kFrames);
  EXPECT_TRUE(gst_app_sink_is_eos(GST_APP_SINK(m_sink)));
  EXPECT_THAT(Pass({}), IsEmpty());
}

TEST_F(RtpDebug, StartsWithAllFlagsAndLogsTheCapsOfALink) {
  guint flags = 0;
  g_object_get(m_element, "flags", &flags, nullptr);
  // The value 15 has the lowest four bits set.
  EXPECT_EQ(flags, 15);

  GstElement* const filter = gst_element_factory_make("capsfilter", nullptr);
  g_object_set(filter, "caps", m_caps.get(), nullptr);
  gst_bin_add(m_pipeline.get<GstBin>(), filter);
  // Linking alone causes the line. The tests that link and expect other output turn "debugcaps"
  // off for this reason.
  ASSERT_TRUE(gst_element_link(filter, m_element));
  EXPECT_THAT(Pass({}), ElementsAre("pad: application/x-rtp, media=(string)video was linked in to pad: (NULL)"));
}

TEST_F(RtpDebug, NumbersItsPadsItself) {
  for (const char* expected : {"sink_0", "sink_1"}) {
    // The requested number 7 is ignored. The first pad is never released, so it stays on the
    // element and the second request gets the next number.
    const auto pad = ref_gptr<GstPad>::xfer(gst_element_request_pad_simple(m_element, "sink_7"));
    ASSERT_TRUE(pad);
    EXPECT_STREQ(GST_PAD_NAME(pad.get()), expected);
  }
}

}  // namespace
}  // namespace plenvar::test
