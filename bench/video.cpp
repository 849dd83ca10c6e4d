// bench_video first-frame: the time to the first H.264 frame, through the plug-in and through a bare pipeline in turn.
// bench_video streams plugin|reference: the processor time and memory of many running streams, and the frames lost.

#include <atomic>
#include <cmath>
#include <deque>
#include <string_view>
#include <thread>

#include <gst/gst.h>

#include "bench/rig.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::bench {
namespace {

// The dome's main stream, by both its names.
constexpr char kStreamId[] = "0/h264/0";
constexpr char kStreamPath[] = "/Streaming/Channels/201?transportmode=unicast";
constexpr double kStampsPerFrame = 90000.0 / 25;

constexpr int kFirstFrameRounds = 41;
constexpr int kStreams = 32;
constexpr auto kSettlingTime = 2s;

// The frames of one stream. One streaming thread writes it.
class CFrames {
 public:
  // The camera stamps its packets at a fixed rate however busy it is, so the stamps tell how many frames it has made.
  // The times on the buffers wouldn't: they follow the receiver's clock.
  void WatchPackets(GstPipeline* pipeline) {
    g_autoptr(GstElement) depayloader = gst_bin_get_by_name(GST_BIN(pipeline), "videodepay");
    Require(depayloader != nullptr, "the pipeline has no depayloader");
    gst_pad_add_probe(GST_PAD(depayloader->sinkpads->data), GST_PAD_PROBE_TYPE_BUFFER, OnPacket, this, nullptr);
  }

  void OnFrame() {
    if (m_received == 0) m_firstArrival = Clock::now();
    const long made = std::lround((m_latestStamp - m_firstStamp.value_or(0)) / kStampsPerFrame) + 1;
    m_lost = made - m_received - 1;
    ++m_received;
  }

  void AwaitMoreThan(long count) const {
    Require(Eventually([&] { return m_received > count; }), "a stream delivers no frames");
  }

  Clock::time_point FirstArrival() const { return m_firstArrival; }
  long Received() const { return m_received; }
  long Lost() const { return m_lost; }

 private:
  static GstPadProbeReturn OnPacket(GstPad* /*pad*/, GstPadProbeInfo* info, gpointer frames) {
    constexpr gsize kStampOffset = 4;  // in the RTP header
    auto& self = *static_cast<CFrames*>(frames);
    guint32 stamp = 0;
    gst_buffer_extract(GST_PAD_PROBE_INFO_BUFFER(info), kStampOffset, &stamp, sizeof stamp);
    self.m_latestStamp = GUINT32_FROM_BE(stamp);
    if (!self.m_firstStamp) self.m_firstStamp = self.m_latestStamp;
    return GST_PAD_PROBE_OK;
  }

  std::atomic<long> m_received = 0;
  std::atomic<long> m_lost = 0;
  Clock::time_point m_firstArrival;
  boost::optional<guint32> m_firstStamp;
  guint32 m_latestStamp = 0;
};

// It runs until it is destroyed.
using Stream = std::shared_ptr<void>;

Stream PlayThroughPlugin(IDeviceController& controller, CFrames& frames) {
  IStreamController* stream = nullptr;
  Check(host::Await([&](const CCallback& done) { controller.createVideoStream(stream, kStreamId, done); }));
  const auto tap = std::make_shared<host::CStreamTap>(
      std::unique_ptr<IStreamController>(stream),
      host::SStreamListener{.onBuffer = [&frames](GstBuffer*) { frames.OnFrame(); }});
  frames.WatchPackets(stream->getPipeline());
  Check(tap->Start());
  return tap;
}

gboolean IsVideo(GstElement* /*source*/, guint /*index*/, GstCaps* caps, gpointer) {
  return std::string_view(gst_structure_get_string(gst_caps_get_structure(caps, 0), "media")) == "video";
}

GstPadProbeReturn CountFrame(GstPad* /*pad*/, GstPadProbeInfo* /*info*/, gpointer frames) {
  static_cast<CFrames*>(frames)->OnFrame();
  return GST_PAD_PROBE_OK;
}

// As the plug-in's: over TCP, at the stock latency, without the camera's audio, and into the host's kind of sink.
Stream PlayBare(const std::string& url, CFrames& frames) {
  const std::string description = "rtspsrc name=source protocols=tcp location=\"" + url +
                                  "\" ! rtph264depay name=videodepay ! h264parse"
                                  " ! fakesink name=sink sync=false async=false enable-last-sample=false";
  GstElement* const pipeline =
      gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, nullptr);
  Require(pipeline != nullptr, "the bare pipeline can't be built");
  Stream stream(pipeline, [](GstElement* finished) {
    gst_element_set_state(finished, GST_STATE_NULL);
    gst_object_unref(finished);
  });

  g_autoptr(GstElement) source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
  g_signal_connect(source, "select-stream", G_CALLBACK(IsVideo), nullptr);
  g_autoptr(GstElement) sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  gst_pad_add_probe(GST_PAD(sink->sinkpads->data), GST_PAD_PROBE_TYPE_BUFFER, CountFrame, &frames, nullptr);
  frames.WatchPackets(GST_PIPELINE(pipeline));
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  gst_bus_set_flushing(GST_ELEMENT_BUS(pipeline), TRUE);  // like the host, it keeps no messages
  return stream;
}

double TimeToFirstFrame(const std::function<Stream(CFrames&)>& play) {
  CFrames frames;
  const auto start = Clock::now();
  const Stream stream = play(frames);
  frames.AwaitMoreThan(0);
  return Seconds(frames.FirstArrival() - start);
}

// Each round has a camera that is up but has never streamed, so the plug-in has nothing of the stream cached.
void MeasureFirstFrame() {
  const CCameras cameras(kFirstFrameRounds);
  const CRecorder recorder;
  for (int camera = 0; camera < kFirstFrameRounds; ++camera) {
    const auto controller = recorder.Open(cameras.Device(camera));
    const std::string url = cameras.RtspUrl(camera, kStreamPath);
    Report("first-frame.plugin",
           TimeToFirstFrame([&](CFrames& frames) { return PlayThroughPlugin(*controller, frames); }));
    Report("first-frame.reference", TimeToFirstFrame([&](CFrames& frames) { return PlayBare(url, frames); }));
  }
}

// There are two figures for the memory: what the streams add once the cameras are up, and that of the whole process,
// where the plug-in's side also pays for its libraries, its controllers and the host's database.
void MeasureStreams(const std::string& side) {
  const CCameras cameras(kStreams);
  const auto recorder = side == "plugin" ? std::make_unique<CRecorder>() : nullptr;
  std::vector<std::unique_ptr<IDeviceController>> controllers;
  for (int camera = 0; recorder && camera < kStreams; ++camera) {
    controllers.push_back(recorder->Open(cameras.Device(camera)));
  }

  const double memoryBefore = ResidentBytes();
  std::deque<CFrames> sinks(kStreams);
  std::vector<Stream> streams;
  for (int camera = 0; camera < kStreams; ++camera) {
    streams.push_back(recorder ? PlayThroughPlugin(*controllers[camera], sinks[camera])
                               : PlayBare(cameras.RtspUrl(camera, kStreamPath), sinks[camera]));
    sinks[camera].AwaitMoreThan(0);
  }

  std::this_thread::sleep_for(kSettlingTime);
  Report("streams-processor." + side, ProcessorShare());
  Report("streams-memory." + side, ResidentBytes() - memoryBefore);
  Report("process-memory." + side, ResidentBytes());
  for (const CFrames& frames : sinks) {
    frames.AwaitMoreThan(frames.Received());  // a loss shows only with the frame after it
    Report("frames-lost." + side, static_cast<double>(frames.Lost()));
    Report("frames-sent." + side, static_cast<double>(frames.Lost() + frames.Received()));
  }
}

void Measure(const Words& arguments) {
  gst_init(nullptr, nullptr);
  if (arguments.at(0) == "first-frame") {
    MeasureFirstFrame();
  } else {
    MeasureStreams(arguments.at(1));
  }
}

}  // namespace
}  // namespace plenvar::bench

int main(int argc, char** argv) {
  using namespace plenvar::bench;
  return RunProgram(argc, argv, kMeasurementLimit, Measure);
}
