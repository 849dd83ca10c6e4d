#include "framework/camera/conditions_maker.h"

namespace plenvar::brisq_camera_base::inline v1_0 {

std::string MakeConditions(const CProperty& property) {
  SConditionsMaker conditions;
  for (const CParameter& parameter : property.getParameters()) {
    conditions(parameter.name, parameter.value);
  }
  return conditions;
}

}  // namespace plenvar::brisq_camera_base::v1_0
