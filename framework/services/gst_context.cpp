#include "framework/services/gst_context.h"

#include <gst/gst.h>

#include "platform/gst/elements.h"

namespace plenvar::brisq_gstcontext::inline v1_0 {
namespace {

[[gnu::constructor]] void InitialiseAtLoad() { CGstContext::Get(); }

}  // namespace

CGstContext::CGstContext() {
  gst_init(nullptr, nullptr);
  gst::RegisterElements();
}

CGstContext& CGstContext::Get() {
  static CGstContext context;
  return context;
}

}  // namespace plenvar::brisq_gstcontext::v1_0
