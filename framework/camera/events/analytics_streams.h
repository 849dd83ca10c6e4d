#pragma once

// An analytics stream carries a camera's metadata as raw grey-scale pictures.

#include <string>

#include "platform/handlerapi/gst_types.h"

namespace plenvar::brisq_utility::inline v1_0 {

struct SBrisqAnalyticsProperties {
  int width = 40;
  int height = 30;
  int frameRateNumerator = 0;  // the pictures come at no fixed rate
  int frameRateDenominator = 1;
  std::string format = "GRAY8";
};

}  // namespace plenvar::brisq_utility::v1_0

namespace plenvar::brisq_camera_base::inline v1_0 {

// The bus's end-of-stream handler. It runs on the host's GLib main loop.
void CallbackAnalyticsPipeline(GstBus* bus, GstMessage* message, GstElement* appsrc);

}  // namespace plenvar::brisq_camera_base::v1_0
