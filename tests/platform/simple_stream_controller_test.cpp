#include "platform/handlerimpl/simple_stream_controller.h"

#include <memory>

#include <gmock/gmock.h>
#include <gst/gst.h>

namespace plenvar::test {
namespace {

using namespace handler_impl;

// Leaves the controller as the only owner of the pipeline, and sets `gone` when that is finalised.
std::unique_ptr<IStreamController> Control(const char* description, bool& gone) {
  gst_init(nullptr, nullptr);
  g_autoptr(GstElement) pipeline = GST_ELEMENT(gst_object_ref_sink(gst_parse_launch(description, nullptr)));
  g_autoptr(GstElement) source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
  g_autoptr(GstPad) pad = gst_element_get_static_pad(source, "src");
  g_autoptr(GstBus) bus = gst_element_get_bus(pipeline);
  const auto setFlag = [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; };
  g_object_weak_ref(G_OBJECT(pipeline), setFlag, &gone);
  return std::make_unique<CSimpleStreamController>(GST_PIPELINE(pipeline), bus, pad);
}

TEST(SimpleStreamController, StopsAndFreesARunningPipeline) {
  bool gone = false;
  auto stream = Control("appsrc name=source ! fakesink async=false", gone);
  EXPECT_EQ(stream->requestState(StreamState_Playing), CError::Success());
  EXPECT_EQ(GST_STATE(stream->getPipeline()), GST_STATE_PLAYING);
  stream.reset();
  EXPECT_TRUE(gone);
}

TEST(SimpleStreamController, FreesAPipelineThatNeverRanWithItsUnreadMessages) {
  bool gone = false;
  auto stream = Control("appsrc name=source ! fakesink", gone);
  gst_bus_post(stream->getBus(), gst_message_new_eos(GST_OBJECT(stream->getPipeline())));
  stream.reset();
  EXPECT_TRUE(gone);
}

TEST(SimpleStreamController, ReportsAPipelineThatCannotStart) {
  bool gone = false;
  const auto stream = Control("filesrc name=source ! fakesink", gone);
  EXPECT_EQ(stream->requestState(StreamState_Playing).getCode(), kFailed);
}

}  // namespace
}  // namespace plenvar::test
