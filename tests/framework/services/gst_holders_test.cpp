#include "framework/services/gst_holders.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/services/gst_context.h"

namespace plenvar::test {
namespace {

using gst::ref_gptr;
using gst::weak_gptr;

GstElement* NewElement() {
  brisq_gstcontext::CGstContext::Get();
  return gst_bin_new(nullptr);
}

TEST(GstContext, IsUpOnceTheLibraryIsLoaded) { EXPECT_TRUE(gst_is_initialized()); }

TEST(GstHolders, OwnOneReferenceEach) {
  auto element = ref_gptr<GstElement>::xfer(NewElement());
  const weak_gptr<GstElement> watcher(element.get());
  auto pipeline = ref_gptr<GstPipeline>::xfer(gst_pipeline_new(nullptr));
  gst_bin_add(pipeline.get<GstBin>(), element.get());

  const ref_gptr<GstElement>& same = element;
  element = same;
  ref_gptr<GstElement> copy = element;
  EXPECT_EQ(GST_OBJECT_REFCOUNT_VALUE(element.get()), 3);

  pipeline = {};
  copy = {};
  EXPECT_EQ(watcher.lock().get(), element.get());
  element = copy;
  EXPECT_FALSE(watcher.lock());
}

TEST(GstHolders, CountCapsAsMiniObjects) {
  const auto caps = ref_gptr<GstCaps>::xfer(gst_caps_new_empty_simple("a/b"));
  ref_gptr<GstCaps> copy = caps;
  EXPECT_EQ(GST_CAPS_REFCOUNT_VALUE(caps.get()), 2);
  copy = {};
  EXPECT_EQ(GST_CAPS_REFCOUNT_VALUE(caps.get()), 1);
}

TEST(GstHolders, WatchAFloatingElementWithoutKeepingItFromItsBin) {
  GstElement* const element = NewElement();
  const weak_gptr<GstElement> watcher(element);
  const std::vector<weak_gptr<GstElement>> copies(2, watcher);
  {
    const auto bin = ref_gptr<GstBin>::xfer(NewElement());
    gst_bin_add(bin.get(), element);
    EXPECT_EQ(copies.back().lock().get(), element);
  }
  EXPECT_FALSE(watcher.lock() || copies.front().lock() || copies.back().lock());
}

TEST(GstHolders, NeverHandOutAnElementThatIsBeingFinalised) {
  for (int round = 0; round < 200; ++round) {
    auto element = ref_gptr<GstElement>::xfer(NewElement());
    const weak_gptr<GstElement> watcher(element.get());
    const std::jthread owner([&element] { element = {}; });
    while (const auto alive = watcher.lock()) {
      ASSERT_TRUE(GST_IS_BIN(alive.get()));
    }
  }
}

}  // namespace
}  // namespace plenvar::test
