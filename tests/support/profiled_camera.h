#pragma once

// The framework's own camera on a profile of the test's writing. Header-only, because the other fixtures don't link the
// framework.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "framework/camera/brisq_camera.h"
#include "framework/description/model_list.h"
#include "tests/support/files.h"
#include "tools/dhctl/host/contexts.h"

namespace plenvar::test {

// A camera that knows its model without asking a device.
class CProfiledCamera : public brisq_camera_base::CBrisqCamera {
 public:
  using CBrisqCamera::CBrisqCamera;

  device_handler::CError PreInitGetUnitModelName(std::string& name) override {
    name = model;
    return device_handler::CError::Success();
  }

  std::string model = "Test";
};

// All that a camera needs around it: a data directory whose one model, "Test", has the given profile, and the host's
// side of a device. Change `device` before making a camera.
//
//   CCameraRig rig("<CameraProperties>...</CameraProperties>");
//   const auto camera = rig.BringUp();
class CCameraRig {
 public:
  explicit CCameraRig(const std::string& profileGroups = "") {
    directory.Write("brisq_model_list.xml", R"(<ModelList version="1.1.000"><Family name="Tests"><OEM short_name="T">
        <Model name="Test" type="camera" profile="test.xml"/></OEM></Family></ModelList>)");
    directory.Write("test.xml", "<Camera version=\"2.0\">" + profileGroups + "</Camera>");
    device.log = [log = m_log](device_handler::LogLevel level, const std::string& line) {
      const std::lock_guard lock(log->mutex);
      log->lines.push_back('<' + std::to_string(level) + '>' + line);
    };
  }

  template <typename Camera = CProfiledCamera>
  boost::shared_ptr<Camera> Make() const {
    const auto modelList = boost::make_shared<brisq_utility::CBrisqModelList>(directory.Path());
    modelList->initialize();
    return boost::make_shared<Camera>(boost::make_shared<host::CDeviceContext>(device), device.address, modelList,
                                      directory.Path());
  }

  template <typename Camera = CProfiledCamera>
  boost::shared_ptr<Camera> BringUp() const {
    auto camera = Make<Camera>();
    if (!camera->initialize()) throw std::runtime_error("the camera didn't come up");
    return camera;
  }

  // The device's log, each line with its level in front, as in <2>text.
  std::vector<std::string> DeviceLog() const {
    const std::lock_guard lock(m_log->mutex);
    return m_log->lines;
  }

  CTempDirectory directory;
  host::SDevice device{.address = "127.0.0.1",
                       .authentication = {"operator", "secret", nullptr, nullptr},
                       .family = device_handler::CFamilyId("Tests")};

 private:
  struct SLog {
    std::mutex mutex;
    std::vector<std::string> lines;
  };

  const boost::shared_ptr<SLog> m_log = boost::make_shared<SLog>();
};

}  // namespace plenvar::test
