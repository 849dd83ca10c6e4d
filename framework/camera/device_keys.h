#pragma once

// The keys under which a camera keeps things in the host's databases, apart from stream settings and PTZ slots.

namespace plenvar::brisq_camera_base::inline v1_0 {

// In the device's database, as bring-up last found them.
inline constexpr char kModelKey[] = "dhDevice_model";
inline constexpr char kSerialKey[] = "dhDevice_serial";

// In a video input's database.
inline constexpr char kPtzEnabledKey[] = "ptz_enabled";

}  // namespace plenvar::brisq_camera_base::v1_0
