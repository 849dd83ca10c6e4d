#pragma once

#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "framework/description/model_list.h"
#include "tests/support/hosted_camera.h"
#include "vendor/talvo_camera.h"

namespace plenvar::test {

// A simulated device, and the vendor's camera objects for it:
//
//   CVendorDevice device("dome");
//   const auto camera = device.BringUp();
class CVendorDevice : public CHostedCamera {
 public:
  explicit CVendorDevice(const std::string& device = "fixed", const SCameraSetup& setup = {})
      : CHostedCamera(device, setup) {
    record.family = device_handler::CFamilyId(kFamily);
  }

  // A camera object that hasn't spoken to the device yet.
  template <typename Camera = talvo_camera::CTalvoCamera>
  boost::shared_ptr<Camera> NewCamera() const {
    const auto modelList = boost::make_shared<brisq_utility::CBrisqModelList>(dataDirectory);
    modelList->initialize();
    return boost::make_shared<Camera>(boost::make_shared<host::CDeviceContext>(record), Address(), modelList,
                                      dataDirectory);
  }

  // One that is up. The requests of its bring-up are cleared from the record.
  template <typename Camera = talvo_camera::CTalvoCamera>
  boost::shared_ptr<Camera> BringUp() {
    auto camera = NewCamera<Camera>();
    if (!camera->initialize()) throw std::runtime_error("the camera did not come up");
    Http().ClearRequests();
    return camera;
  }

  static constexpr char kFamily[] = "CorvelBasicX";

  std::string dataDirectory = SourcePath("data");
};

}  // namespace plenvar::test
