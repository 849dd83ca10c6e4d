#include "framework/handler/properties/property_access.h"

namespace plenvar::brisq_controller::inline v1_0 {

const SCheckboxRange g_checkboxRange;

SVideoStreamId ParseVideoStreamIdParam(const CValueProperty& request) {
  if (const auto id = SVideoStreamId::FromString(param::StreamText::From(request))) return *id;
  throw CParamTypeError(request.getName(), "stream", "failed to parse stream ID");
}

}  // namespace plenvar::brisq_controller::v1_0
