// What the base camera builds for a stream id, and how it fails. No pipeline here is started.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "framework/services/gst_holders.h"
#include "tests/support/profiled_camera.h"

namespace plenvar::test {
namespace {

using namespace brisq_camera_base;
using gst::ref_gptr;
using testing::Contains;
using testing::IsEmpty;

// Its streams are at `url`. An empty one can't be found.
class CCamera : public CProfiledCamera {
 public:
  using CProfiledCamera::CProfiledCamera;

  // The resolution becomes part of the URL, so a test can tell which settings were in force when
  // the URL was asked for.
  CError GetVideoStreamUrl(const SBrisqVideoStreamConfig& config, int, VideoCodec, const CNvrResourceId&,
                           const CCameraProfileId&, std::string& result) override {
    if (url.empty()) return {kDeviceStatus, kFromDevice, "no URL"};
    result = url + '/' + config.resolution;
    return CError::Success();
  }

  CError GetAudioStreamUrl(SBrisqAudValsInDb&, SAudioStreamId, std::string& result) override {
    // Unlike the video call this one throws, so the two tell both ways of failing apart.
    if (url.empty()) throw std::runtime_error("no URL");
    result = url;
    return CError::Success();
  }

  // Resources 0 and 1 have a profile. Any higher one gives -1, which is why "0/h264/2" is refused.
  int StreamIdResourceToProfile(int, int resource) override { return resource < 2 ? resource : -1; }

  // Changes the resolution, asks for it to be stored and then reports a failure. Creating the
  // stream must still succeed with the changed settings.
  CError SyncVideoCodecProperties(BrisqVideoCfgInDb& config, const SVideoStreamId&, int) override {
    config.settings.resolution = "8x6";
    config.storeBack = true;
    return {kFailed, kFromDevice, "of no account"};
  }

  std::string url = "rtsp://cam";
};

// The default value "fisheye" is what the caps setter is later expected to carry as "warp".
constexpr char kDewarp[] =
    "<VpaProperties><VpaPanoramicDewarp><DefaultValue>fisheye</DefaultValue></VpaPanoramicDewarp></VpaProperties>";

class StreamSetup : public testing::Test {
 protected:
  // A video id has three parts.
  CError Create(const std::string& id) {
    IStreamController* created = nullptr;
    // Counting the slashes sends even a malformed id such as "0/h265/0" to the video call. Parsing
    // it here would reject it first and pass it to the audio call.
    const bool video = std::count(id.begin(), id.end(), '/') == 2;
    CError result = video ? camera->CreateVideoStream(created, id) : camera->CreateAudioStream(created, id);
    // An error must leave the pointer null and a success must set it. CError is true when it holds
    // an error.
    EXPECT_EQ(created == nullptr, static_cast<bool>(result)) << id;
    // The previous stream lives until the new one has been made. After a failure there is no
    // stream, so Element and Property can't be used.
    stream.reset(created);
    return result;
  }

  // Returns null when the pipeline has no element of that name, which tests use to see what was
  // left out.
  ref_gptr<GstElement> Element(const char* name) const {
    return ref_gptr<GstElement>::xfer(gst_bin_get_by_name(GST_BIN(stream->getPipeline()), name));
  }

  std::string Property(const char* element, const char* name) const {
    // The empty value takes on the property's own type. Strings are returned as they are and other
    // types in GStreamer's serialized form, so the number 64000 becomes "64000". The element must
    // exist, and a string property must be set.
    g_auto(GValue) value = G_VALUE_INIT;
    g_object_get_property(G_OBJECT(Element(element).get()), name, &value);
    if (G_VALUE_HOLDS_STRING(&value)) return g_value_get_string(&value);
    g_autofree gchar* text = gst_value_serialize(&value);
    return text;
  }

  // Members are destroyed in reverse order: first the stream, then the camera, then the rig.
  CCameraRig rig{kDewarp};
  boost::shared_ptr<CCamera> camera = rig.Make<CCamera>();
  std::unique_ptr<IStreamController> stream;
};

TEST_F(StreamSetup, ABadIdIsRefused) {
  EXPECT_EQ(Create("0/h265/0"), CError(kBadArgument, kFromHandler, "Bad stream ID specified"));
  // This id parses, but its resource has no profile, so the error comes from a later step than for
  // the unknown codec above.
  EXPECT_EQ(Create("0/h264/2"), CError(kBadArgument, kFromUnspecified, "Failed to find stream id."));
  EXPECT_EQ(Create("0/opus"), CError(kBadArgument, kFromHandler, "Bad stream ID specified"));
  // The codec is known here, and it is the input number that is refused.
  EXPECT_EQ(Create("-1/g711u"), CError(kBadArgument, kFromHandler, "input parameter is out of range"));
}

TEST_F(StreamSetup, TheUrlFollowsSettingsThatTheCameraAdjustedAndTheyAreKept) {
  ASSERT_EQ(Create("0/h264/1"), CError::Success());
  // The "8x6" comes from SyncVideoCodecProperties, so the sync ran before the URL was requested.
  EXPECT_EQ(Property("source", "location"), "rtsp://cam/8x6");

  SBrisqVideoStreamConfig config;
  // Reading the configuration back shows that the resolution was stored and not just used for this
  // one URL.
  ASSERT_EQ(camera->GetVideoResourceConfig(0, {1}, {1}, config), CError::Success());
  EXPECT_EQ(config.codec, VideoCodec_H264);
  EXPECT_EQ(config.resolution, "8x6");

  const SVideoStreamId id{0, VideoCodec_H264, 1};
  // The cleanup must leave an id alone while its stream exists. Destroying the stream is what
  // makes the id inactive.
  camera->CleanInvalidVideoStream(id);
  EXPECT_TRUE(camera->IsActiveVideoStream(id));
  stream.reset();
  EXPECT_FALSE(camera->IsActiveVideoStream(id));
}

TEST_F(StreamSetup, ACameraThatIsNotUpGivesStreamsOnTheFallbackUrls) {
  // With this model name the camera can't be brought up, yet creating a stream still succeeds.
  camera->model = "Unlisted";
  ASSERT_EQ(Create("0/h264/0"), CError::Success());
  EXPECT_EQ(Property("source", "location"), "rtsp://127.0.0.1:5540/force_delay");
  EXPECT_EQ(stream->getTimestampSource(), TimestampSource_Rtsp);

  camera = rig.Make<CCamera>();  // a second attempt would start the retry thread
  camera->model = "Unlisted";
  ASSERT_EQ(Create("0/g726"), CError::Success());
  EXPECT_EQ(Property("source", "location"), "rtsp:///");
  // No audio settings could be read, so the bit rate is 0. With a camera that is up and lacks just
  // the URL, it is 64000.
  EXPECT_EQ(Property("g726parser", "default-bitrate"), "0");

  // Both cameras came from the same rig, so its log holds the messages of both.
  EXPECT_THAT(rig.DeviceLog(), Contains("<2>CreateVideoStream: unable to communicate with camera"));
  EXPECT_THAT(rig.DeviceLog(), Contains("<2>CreateAudioStream: unable to communicate with camera"));
}

TEST_F(StreamSetup, WithoutAUrlVideoFailsAndAudioFallsBack) {
  camera->url.clear();
  // The camera's own error reaches the caller unchanged.
  EXPECT_EQ(Create("0/h264/0"), CError(kDeviceStatus, kFromDevice, "no URL"));
  EXPECT_THAT(rig.DeviceLog(), Contains("<2>CreateVideoStream: get stream URL failed."));

  // The exception from GetAudioStreamUrl doesn't reach the caller. The stream is built on the
  // placeholder URL instead.
  ASSERT_EQ(Create("0/g726"), CError::Success());
  EXPECT_EQ(Property("source", "location"), "rtsp:///");
  // The camera did answer for its settings, so the parser gets a real bit rate in spite of the
  // missing URL.
  EXPECT_EQ(Property("g726parser", "default-bitrate"), "64000");
}

TEST_F(StreamSetup, TheSchemeChoosesTheBuilderAndTheTimestampSource) {
  // The upper-case row pins down how case counts: the video builder is chosen without regard to
  // it, while the audio builder and the timestamp source go by the lower-case form.
  const struct {
    const char* url;
    bool videoOverRtsp;
    bool audioOverRtsp;
    TimestampSource source;
  } cases[] = {
      {"rtsp://cam", true, true, TimestampSource_Rtsp},
      {"RTSP://cam", true, false, TimestampSource_None},
      {"http://cam", false, false, TimestampSource_Http},
      {"https://cam", false, false, TimestampSource_None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    camera->url = c.url;
    ASSERT_EQ(Create("0/mjpeg/0"), CError::Success());
    // A demultiplexer is part of the HTTP pipelines and not of the RTSP ones, so its absence shows
    // which builder ran.
    EXPECT_EQ(!Element("demux"), c.videoOverRtsp);
    // Must be read before the audio stream replaces this one.
    EXPECT_EQ(stream->getTimestampSource(), c.source);
    ASSERT_EQ(Create("0/g711u"), CError::Success());
    EXPECT_EQ(!Element("demux"), c.audioOverRtsp);
  }
}

TEST_F(StreamSetup, ACodecThatABuilderLacksIsATypeError) {
  IStreamController* none = nullptr;
  for (const char* url : {"rtsp://cam", "http://cam"}) {
    // Calling the builder directly skips the id parser, so a bare codec number can be passed in.
    EXPECT_EQ(camera->CreateVideoStreamPipeline(none, SVideoStreamId{0, static_cast<VideoCodec>(3), 0}, url),
              CError(kTypeError, kFromHandler, "Unknown Codec Type"));
  }
  // The builder returns the error without logging it.
  EXPECT_THAT(rig.DeviceLog(), IsEmpty());

  EXPECT_EQ(camera->CreateAudioStreamPipeline(none, SAudioStreamId{0, static_cast<AudioCodec>(4)}, "rtsp://cam", {}),
            CError(kTypeError, kFromHandler, "Audio codec is not supported"));
  camera->url = "http://cam";
  // These ids are valid and work over RTSP. The refusal comes from the HTTP audio builder.
  EXPECT_EQ(Create("0/g711a"), CError(kTypeError, kFromHandler, "Unknown audio codec Type"));
  EXPECT_EQ(Create("0/aac"), CError(kTypeError, kFromHandler, "Unknown audio codec Type"));
}

// While it lives, a factory is missing from GStreamer's registry, or makes the elements of another.
class CBrokenFactory {
 public:
  // The real factory is loaded and held before it is removed, so it survives outside the registry.
  // The impostor is registered under the same name, so creating the element succeeds but yields
  // another type.
  CBrokenFactory(const char* name, const char* impostor) : m_real(Load(name)) {
    gst_registry_remove_feature(gst_registry_get(), m_real.get());
    if (!impostor) return;
    const GType type = gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(Load(impostor).get()));
    gst_element_register(nullptr, name, GST_RANK_NONE, type);
  }
  // The registry is shared by the whole process, so later tests depend on this. Adding the real
  // factory also replaces an impostor of the same name.
  ~CBrokenFactory() { gst_registry_add_feature(gst_registry_get(), m_real.get()); }

 private:
  static ref_gptr<GstPluginFeature> Load(const char* name) {
    g_autoptr(GstPluginFeature) listed = gst_registry_lookup_feature(gst_registry_get(), name);
    // Loading returns a reference of its own, and the one from the lookup is dropped on return. A
    // factory has no element type to offer until its plugin is loaded. The name must be in the
    // registry.
    return ref_gptr<GstPluginFeature>::xfer(gst_plugin_feature_load(listed));
  }

  const ref_gptr<GstPluginFeature> m_real;
};

TEST_F(StreamSetup, EachBuilderNamesTheElementThatIsMissingOrDoesNotLink) {
  const auto missing = [](ErrorOrigin origin, const std::string& element) {
    return CError(kFailed, origin, element + " element could not be created.");
  };
  const CError unlinked(kFailed, kFromUnspecified, "error encountered linking pipeline elements.");
  // A row without an impostor removes the factory, so creation fails. A "fakesrc" can be created
  // but has no sink pad, so the failure moves to the linking step. The origin is part of the
  // match: the HTTP audio builder reports a missing element as unspecified, the other builders as
  // coming from the handler.
  const struct {
    std::string scheme;
    const char* id;
    const char* factory;
    CError error;
    const char* impostor = nullptr;
  } cases[] = {
      {"rtsp", "0/h264/0", "pv_timeeventgen", missing(kFromHandler, "timeeventgen")},
      {"rtsp", "0/h264/0", "rtspsrc", missing(kFromHandler, "RTSP source")},
      {"rtsp", "0/mpeg4/0", "rtpmp4vdepay", missing(kFromHandler, "video depayload")},
      {"rtsp", "0/mjpeg/0", "pv_jpegparse", missing(kFromHandler, "video parse")},
      {"rtsp", "0/h264/0", "pv_capssetter", missing(kFromHandler, "capssetter")},
      {"http", "0/h264/0", "souphttpsrc", missing(kFromHandler, "HTTP source")},
      {"http", "0/mjpeg/0", "pv_jpegparse", missing(kFromHandler, "MJPEG parser")},
      {"http", "0/h264/0", "multipartdemux", missing(kFromHandler, "demux")},
      {"rtsp", "0/g711u", "rtspsrc", missing(kFromHandler, "audio source")},
      {"rtsp", "0/g726", "pv_g726parse", missing(kFromHandler, "audio pv_g726parse")},
      {"rtsp", "0/aac", "aacparse", missing(kFromHandler, "aacparser")},
      {"http", "0/g711u", "pv_timeeventgen", missing(kFromUnspecified, "audio timeeventgen")},
      {"http", "0/g726", "pv_g726parse", missing(kFromUnspecified, "audio pv_g726parse")},
      {"http", "0/g711u", "multipartdemux", missing(kFromUnspecified, "demux")},
      {"rtsp", "0/h264/0", "h264parse", unlinked, "fakesrc"},
      {"http", "0/h264/0", "multipartdemux", unlinked, "fakesrc"},
      {"rtsp", "0/aac", "aacparse", unlinked, "fakesrc"},
      {"http", "0/g711u", "multipartdemux", unlinked, "fakesrc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme + ' ' + c.id + ' ' + c.factory);
    camera->url = c.scheme + "://cam";
    // Lasts for one pass, so the factory is back before the next row breaks another. The missing
    // "capssetter" row works because this fixture's profile has a dewarp setting.
    const CBrokenFactory broken(c.factory, c.impostor);
    EXPECT_EQ(Create(c.id), c.error);
    // The builder's error must also be the newest line in the device log.
    EXPECT_EQ(rig.DeviceLog().back(), "<3>" + c.error.getDetails());
  }
}

TEST_F(StreamSetup, OnlyACameraThatWarpsGetsACapsSetter) {
  ASSERT_EQ(Create("0/h264/0"), CError::Success());
  // The caps are serialized as a quoted string, hence the escaped comma, space, equals sign and
  // parentheses.
  EXPECT_EQ(Property("capssetter", "defaults"), R"("ANY\,\ warp\=\(string\)fisheye")");

  // This rig has no dewarp profile, so the caps setter must be left out of the pipeline.
  const CCameraRig plain;
  camera = plain.Make<CCamera>();
  ASSERT_EQ(Create("0/h264/0"), CError::Success());
  EXPECT_FALSE(Element("capssetter"));
}

}  // namespace
}  // namespace plenvar::test
