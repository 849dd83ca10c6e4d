/*
 * Plays a stream through a tap, records what arrives, and checks that the recorded frames decode.
 * The tap's callbacks fill m_seen under its lock, and the waiting methods watch it through
 * Eventually. Decoded copies the record and feeds it to a second pipeline, whose decoder follows
 * from the media type in the caps.
 */
#include "tests/support/stream_viewer.h"

#include <map>
#include <stdexcept>

#include <gst/app/app.h>

#include "platform/gst/elements.h"
#include "platform/handlerapi/messages.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using device_handler::IStreamController;

constexpr size_t kEnoughFrames = 4;

std::unique_ptr<IStreamController> Required(IStreamController* stream) {
  if (!stream) throw std::runtime_error("there is no stream");
  return std::unique_ptr<IStreamController>(stream);
}

// Prefers the decoding time, which keeps rising in stream order even where a codec reorders its
// frames for display.
GstClockTime TimeOf(GstSample* frame) { return GST_BUFFER_DTS_OR_PTS(gst_sample_get_buffer(frame)); }

// Anything but raw video is taken for audio, as in "640x480" against "8000 Hz". A field that is
// absent shows as 0.
std::string Describe(GstSample* decoded) {
  const GstStructure* fields = gst_caps_get_structure(gst_sample_get_caps(decoded), 0);
  const auto number = [&](const char* name) {
    int value = 0;
    gst_structure_get_int(fields, name, &value);
    return std::to_string(value);
  };
  return gst_structure_has_name(fields, "video/x-raw") ? number("width") + 'x' + number("height")
                                                       : number("rate") + " Hz";
}

}  // namespace

GstElement* NewDecoder(const std::string& source, const std::string& mediaType) {
  // ThreadSanitizer can follow neither decodebin nor the threads of libav's decoders.
  const std::map<std::string, std::string> decoders = {
      {"video/x-h264", "avdec_h264 max-threads=1"},
      {"video/mpeg", "avdec_mpeg4 max-threads=1"},
      {"image/jpeg", "jpegdec"},
      {"audio/x-alaw", "alawdec"},
      {"audio/x-mulaw", "mulawdec"},
      {"audio/x-adpcm", "avdec_g726"},
      {"audio/mpeg", "avdec_aac"},
  };
  // DecodeAll finds the sink by the name "out". Without sync it hands frames over as fast as they
  // decode. A media type that the table lacks makes `at` throw.
  const std::string description = source + " ! " + decoders.at(mediaType) + " ! appsink name=out sync=false";
  // gst_parse_launch returns a floating reference, and sinking it makes it one that the caller
  // owns.
  return GST_ELEMENT(gst_object_ref_sink(gst_parse_launch(description.c_str(), nullptr)));
}

std::vector<std::string> DecodeAll(GstElement* decoder) {
  g_autoptr(GstElement) out = gst_bin_get_by_name(GST_BIN(decoder), "out");
  gst_element_set_state(decoder, GST_STATE_PLAYING);
  std::vector<std::string> decoded;
  const GstClockTime patience = std::chrono::nanoseconds(kPatience).count();
  // Null means the end of the stream or no frame within the patience, so a decoder that stalls
  // ends the loop with fewer frames instead of hanging the test.
  while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), patience)) {
    decoded.push_back(Describe(sample));
    gst_sample_unref(sample);
  }
  gst_element_set_state(decoder, GST_STATE_NULL);
  return decoded;
}

// m_tap is declared after m_seen and so is destroyed first, while the record that its callbacks
// write to still exists.
CStreamViewer::CStreamViewer(IStreamController* stream)
    : m_tap(Required(stream), {.onBuffer = [this](GstBuffer* buffer) { OnBuffer(buffer); },
                               .onEvent = [this](GstEvent* event) { OnEvent(event); },
                               .onMessage = [this](GstMessage* message) { OnMessage(message); }}) {
  m_tap.Start();  // a failure also shows on the bus
}

bool CStreamViewer::WaitForFrames() const {
  const auto enough = [&] { return FrameCount() >= kEnoughFrames; };
  // An early end also stops the wait, and asking again tells the two apart: a stream that ended
  // after four frames passes, one that ended after three fails.
  return Eventually([&] { return enough() || !m_seen->end.empty(); }) && enough();
}

bool CStreamViewer::WaitForEnd() const {
  return Eventually([&] { return !m_seen->end.empty(); });
}

std::string CStreamViewer::Caps() const {
  g_autofree gchar* text = gst_caps_to_string(m_seen.get().caps.get());
  return text;
}

std::string CStreamViewer::Decoded() const {
  if (!WaitForFrames()) return "no frames: " + m_seen->end;
  // Not every frame need have a time: the stock parsers give none to a frame that arrives together with the last.
  const auto timeAdvances = [&] {
    const auto seen = m_seen.synchronize();
    const GstClockTime latest = TimeOf(seen->frames.back().get());
    // With times of 0 ms, 40 ms and none, this fails until a fourth frame brings, say, 80 ms. The
    // first frame needs a time as well, since the invalid time is the largest value and nothing
    // exceeds it.
    return GST_CLOCK_TIME_IS_VALID(latest) && latest > TimeOf(seen->frames.front().get());
  };
  if (!Eventually(timeAdvances)) return "the time of the frames doesn't advance";

  // Works on a copy, so that frames arriving during the decoding neither wait for the lock nor
  // upset the count below.
  const SSeen seen = m_seen.get();
  g_autoptr(GstElement) decoder =
      NewDecoder("appsrc name=in format=time", gst_structure_get_name(gst_caps_get_structure(seen.caps.get(), 0)));
  g_autoptr(GstElement) in = gst_bin_get_by_name(GST_BIN(decoder), "in");
  // appsrc refuses samples until its pad is active, so the pipeline is paused before the first
  // push.
  gst_element_set_state(decoder, GST_STATE_PAUSED);
  for (const auto& frame : seen.frames) {
    gst_app_src_push_sample(GST_APP_SRC(in), frame.get());
  }
  // Makes the decoder release the frames it still holds, and lets the loop in DecodeAll finish
  // without running out its patience.
  gst_app_src_end_of_stream(GST_APP_SRC(in));

  const std::vector<std::string> decoded = DecodeAll(decoder);
  if (decoded.size() == seen.frames.size()) return decoded.back();
  return std::to_string(decoded.size()) + " of " + std::to_string(seen.frames.size()) + " frames decode";
}

void CStreamViewer::OnBuffer(GstBuffer* buffer) {
  auto seen = m_seen.synchronize();
  // The sample takes references of its own, so each frame keeps the caps that were current when it
  // arrived.
  seen->frames.emplace_back(gst_sample_new(buffer, seen->caps.get(), nullptr, nullptr), gst_sample_unref);
}

void CStreamViewer::OnEvent(GstEvent* event) {
  if (gst_event_has_name(event, gst::kTimeEventName)) ++m_seen->timeEvents;
  if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return;
  GstCaps* caps = nullptr;
  gst_event_parse_caps(event, &caps);
  // The event only lends its caps, hence the extra reference, which the deleter gives back.
  m_seen->caps.reset(gst_caps_ref(caps), gst_caps_unref);
}

void CStreamViewer::OnMessage(GstMessage* message) {
  auto seen = m_seen.synchronize();
  if (device_handler::CNoLongerValidMessage::Matches(message)) ++seen->invalidations;
  // Invalidations are counted above this line, so they still register after the stream has ended.
  if (!seen->end.empty()) return;
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) seen->end = "end-of-stream";
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    g_autofree gchar* fields = gst_structure_to_string(gst_message_get_structure(message));
    seen->end = fields;
  }
}

}  // namespace plenvar::test
