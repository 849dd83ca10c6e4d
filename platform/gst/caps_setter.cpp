// "pv_capssetter": adds the fields of its "defaults" to the caps, where the stream doesn't have them.

#include "platform/gst/filter.h"

namespace plenvar::gst {
namespace {

constexpr char kDefaultsProperty[] = "defaults";

gboolean AddIfMissing(GQuark name, const GValue* value, gpointer target) {
  auto* fields = static_cast<GstStructure*>(target);
  if (!gst_structure_id_has_field(fields, name)) gst_structure_id_set_value(fields, name, value);
  return TRUE;
}

class CCapsSetter : public CFilter {
 public:
  using CFilter::CFilter;

 private:
  void CompleteCaps(GstStructure& fields) override {
    g_autoptr(GstCaps) defaults = nullptr;
    g_object_get(m_element, kDefaultsProperty, &defaults, nullptr);
    if (defaults && gst_caps_get_size(defaults) > 0) {
      gst_structure_foreach(gst_caps_get_structure(defaults, 0), AddIfMissing, &fields);
    }
  }
};

GParamSpec* MakeDefaultsProperty(GParamFlags flags) {
  return g_param_spec_boxed(kDefaultsProperty, "Defaults", "The fields to add", GST_TYPE_CAPS, flags);
}

}  // namespace

const SFilterKind kCapsSetter{"pv_capssetter", "Adds default fields to the caps", nullptr, MakeDefaultsProperty,
                              MakeFilter<CCapsSetter>};

}  // namespace plenvar::gst
