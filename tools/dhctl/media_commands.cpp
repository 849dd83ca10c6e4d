// The commands that take live video or audio for a while, count it, and save it if asked to.

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "platform/handlerapi/printf.h"
#include "tools/dhctl/commands.h"
#include "tools/dhctl/host/stream_tap.h"

namespace plenvar::dhctl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kFirstFrameTimeout{15};

// The forms in which each codec's frames make a playable file when they are simply joined.
constexpr char kElementaryStreams[] =
    "video/x-h264,stream-format=byte-stream,alignment=au; video/mpeg; image/jpeg;"
    "audio/mpeg,stream-format=adts; audio/x-alaw; audio/x-mulaw; audio/x-adpcm";

// What has come out of one stream. The listener runs on GStreamer's threads, and all else on the main thread.
class CRecording {
 public:
  // An empty path saves nothing.
  explicit CRecording(std::string path) : m_path(std::move(path)) {
    if (!m_path.empty()) m_file.open(m_path, std::ios::binary);
    CheckFile();
  }

  host::SStreamListener Listener() {
    return {.onBuffer = [this](GstBuffer* frame) { OnFrame(frame); },
            .onEvent = [this](GstEvent* event) { OnEvent(event); },
            .onMessage = [this](GstMessage* message) { OnMessage(message); }};
  }

  // Waits for the first frame and then for `duration`, unless the stream ends before.
  void Wait(std::chrono::seconds duration) {
    std::unique_lock lock(m_mutex);
    if (m_changed.wait_for(lock, kFirstFrameTimeout, [&] { return m_ended || m_frames > 0; })) {
      m_changed.wait_for(lock, duration, [&] { return m_ended; });
    }
  }

  // Once the stream has stopped.
  void Report() {
    if (m_frames > 0) {
      const long firstFrame = std::chrono::duration_cast<std::chrono::milliseconds>(m_firstFrame - m_start).count();
      Print(Printf("frames=%zu bytes=%zu first_frame_ms=%ld", m_frames, m_bytes, firstFrame));
    }
    if (!m_error.empty()) throw CError(kAccessFailure, kFromDevice, m_error);
    if (m_frames == 0) throw CError(kNoAnswer, kFromDevice, "the stream gave no frame");
    if (m_file.is_open()) m_file.close();
    CheckFile();
  }

 private:
  void OnFrame(GstBuffer* frame) {
    Save(frame);
    const std::lock_guard lock(m_mutex);
    m_bytes += gst_buffer_get_size(frame);
    if (m_frames++ > 0) return;
    m_firstFrame = Clock::now();
    m_changed.notify_all();
  }

  // RTSP carries the headers of MPEG-4 video apart from its frames.
  void OnEvent(GstEvent* event) {
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    const GstStructure* fields = gst_caps_get_structure(caps, 0);
    const GValue* headers = gst_structure_get_value(fields, "codec_data");
    if (headers && gst_structure_has_name(fields, "video/mpeg")) Save(gst_value_get_buffer(headers));
  }

  void OnMessage(GstMessage* message) {
    const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    if (!failed && GST_MESSAGE_TYPE(message) != GST_MESSAGE_EOS) return;
    const std::lock_guard lock(m_mutex);
    if (failed && !m_ended) m_error = host::DescribeError(message);
    m_ended = true;
    m_changed.notify_all();
  }

  void Save(GstBuffer* buffer) {
    GstMapInfo bytes{};
    if (!m_file.is_open() || !gst_buffer_map(buffer, &bytes, GST_MAP_READ)) return;
    m_file.write(reinterpret_cast<const char*>(bytes.data), static_cast<std::streamsize>(bytes.size));
    gst_buffer_unmap(buffer, &bytes);
  }

  void CheckFile() const {
    if (!m_file) throw std::runtime_error("can't write " + m_path);
  }

  const std::string m_path;
  std::ofstream m_file;  // while the stream runs, for the thread of its frames alone
  const Clock::time_point m_start = Clock::now();

  std::mutex m_mutex;  // guards the rest
  std::condition_variable m_changed;
  std::size_t m_frames = 0;
  std::size_t m_bytes = 0;
  Clock::time_point m_firstFrame;
  bool m_ended = false;
  std::string m_error;
};

void Record(CSession& session, decltype(&IDeviceController::createVideoStream) create, const Words& arguments) {
  const std::chrono::seconds duration = ToDuration(arguments[1]);

  IStreamController* created = nullptr;
  Perform([&](const CCallback& done) { (session.Controller().*create)(created, arguments[0], done); });
  std::unique_ptr<IStreamController> stream(created);

  CRecording recording(arguments.size() > 2 ? arguments[2] : "");
  {
    host::CStreamTap tap(std::move(stream), recording.Listener(), kElementaryStreams);
    if (!tap.Start()) recording.Wait(duration);  // the bus has told the reason for a failure
  }
  recording.Report();
}

}  // namespace

void RecordVideo(CSession& session, const Words& arguments) {
  Record(session, &IDeviceController::createVideoStream, arguments);
}

void RecordAudio(CSession& session, const Words& arguments) {
  Record(session, &IDeviceController::createAudioStream, arguments);
}

}  // namespace plenvar::dhctl
