#include <filesystem>

#include <gmock/gmock.h>

#include "tests/support/dhctl_run.h"
#include "tests/support/stream_viewer.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

constexpr char kCounts[] = "frames=[1-9][0-9]* bytes=[1-9][0-9]* first_frame_ms=[0-9]+\n";

// What a player that is given nothing but the file makes of its start.
std::string Play(const std::string& file, const std::string& parser, const std::string& mediaType) {
  g_autoptr(GstElement) player = NewDecoder("filesrc location=" + file + " ! " + parser, mediaType);
  const std::vector<std::string> frames = DecodeAll(player);
  return frames.empty() ? "nothing" : frames.front();
}

TEST(DhctlMedia, SavesFilesThatPlay) {
  CHostedCamera camera("encoder", {.media = true});
  camera.Documents().SetValue("/Streaming/channels/301/Video/videoCodecType", "MPEG4");
  camera.Documents().SetValue("/Streaming/channels/501/Video/videoCodecType", "MJPEG");
  const CTempDirectory directory;
  const struct {
    const char* command;
    const char* id;
    const char* parser;
    const char* mediaType;
    const char* played;
  } cases[] = {
      {"video", "0/h264/0", "h264parse", "video/x-h264", "640x360"},
      {"video", "1/mpeg4/0", "mpeg4videoparse", "video/mpeg", "640x360"},
      {"video", "2/mjpeg/0", "jpegparse", "image/jpeg", "640x360"},
      {"audio", "3/aac", "aacparse", "audio/mpeg", "16000 Hz"},
  };
  for (const auto& c : cases) {
    const std::string file = directory.Path() / "saved";
    const SRunResult run = RunDhctl(camera, {c.command, c.id, "1", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, MatchesRegex(kCounts));
    EXPECT_EQ(Play(file, c.parser, c.mediaType), c.played) << c.id;
  }
}

TEST(DhctlMedia, FailsWithoutFramesOrWithoutItsFile) {
  CHostedCamera camera("fixed", {.media = true});
  const SRunResult unsaved = RunDhctl(camera, {}, "video h264 0\nvideo 0/h264/0 0 /\nvideo 0/h264/0 0 /dev/full");
  EXPECT_EQ(unsaved.status, 1);
  EXPECT_THAT(unsaved.err, AllOf(HasSubstr("error 12 3 Bad stream ID specified\n"), HasSubstr("can't write /\n"),
                                 HasSubstr("can't write /dev/full\n")));

  camera.Rtsp().Stop();
  const SRunResult refused = RunDhctl(camera, {"video", "0/h264/0", "600"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_THAT(refused.err, AllOf(HasSubstr("error 7 4 "), Not(HasSubstr("a%40b"))));
}

TEST(DhctlMedia, StopsEarlyWhenTheCameraDies) {
  CHostedCamera camera("fixed", {.media = true});
  camera.Documents().SetValue("/Streaming/channels/101/Video/videoCodecType", "MJPEG");
  const CTempDirectory directory;
  const std::string file = directory.Write("saved", "");
  CDhctlRun run(DhctlArguments(camera, {"video", "0/mjpeg/0", "600", file}), kCameraPassword);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::file_size(file) > 0; }));
  camera.GoDown();
  EXPECT_THAT(run.Wait().out, MatchesRegex(kCounts));
}

TEST(DhctlMedia, HidesTheCredentialsInGStreamersErrors) {
  gst_init(nullptr, nullptr);
  g_autoptr(GError) error = g_error_new_literal(GST_RESOURCE_ERROR, 0, "No rtsp://me:a%40b@cam/1 here");
  g_autoptr(GstMessage) message =
      gst_message_new_error(nullptr, error, "source.c(1): open ():\nUnauthorized,\nURL: http://me:a@b/c@cam/2");
  EXPECT_EQ(host::DescribeError(message), "No rtsp://cam/1 here Unauthorized, URL: http://cam/2");
}

}  // namespace
}  // namespace plenvar::test
