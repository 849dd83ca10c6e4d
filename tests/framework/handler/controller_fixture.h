/*
 * Builds a device controller whose camera is replaced by one that records its calls, and wraps the
 * asynchronous operations so that a test can call them like plain functions. The factory hook
 * supplies the camera and the fixture keeps a pointer to it, through which tests script outcomes
 * and read the calls. Log lines and completions go to two separate journals.
 */
#pragma once

#include <memory>

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "framework/description/model_list.h"
#include "framework/handler/brisq_controller.h"
#include "tests/framework/handler/journal.h"
#include "tests/framework/handler/recording_camera.h"
#include "tests/framework/handler/test_factory.h"
#include "tools/dhctl/host/calls.h"

namespace plenvar::test {

// A device controller over a recording camera.
class CControllerFixture : public testing::Test {
 protected:
  CControllerFixture() {
    // Must be set before the controller is made, since its constructor asks the factory for the
    // camera.
    m_factory.createCamera = [this](const auto&... arguments) { return m_camera = new CRecordingCamera(arguments...); };
    // The callback holds its own share of the journal, so it can still log while the fixture is
    // being torn down.
    m_device.log = [log = m_log](LogLevel level, const std::string& line) { log->Add(ToText(level) + ' ' + line); };
    m_controller = std::make_unique<brisq_controller::CBrisqController>(
        new host::CDeviceContext(m_device), m_device.address, "data", boost::make_shared<CBrisqModelList>("data"));
  }

  // Calls an operation of the controller, and waits for its result.
  template <typename Operation, typename... Arguments>
  CError Run(Operation operation, Arguments&&... arguments) {
    // The callback goes last, after the operation's own arguments. These are passed on as lvalues,
    // so an operation can write its results into the caller's variables.
    return host::Await([&](const CCallback& done) { (*m_controller.*operation)(arguments..., done); });
  }

  CPropertyResponse Read(const CString& name, const CVector<CParameter>& parameters = {}) {
    return host::ReadProperty(*m_controller, name, parameters);
  }

  CError Write(const CString& name, const CString& value, const CVector<CParameter>& parameters = {}) {
    return host::WriteProperty(*m_controller, name, value, parameters);
  }

  void Refuse(const std::string& operation) {
    // Stays in force until the test sets another outcome for the same operation.
    m_camera->outcomes[operation] = [] { return kRefused; };
  }

  static inline const CError kOk = CError::Success();
  static inline const CError kRefused{kDeviceStatus, kFromDevice, "refused"};
  static inline const CError kNotInitialized{kAccessFailure, kFromDevice, "camera capability initialization failed"};

  CTestFactory m_factory;
  host::SDevice m_device{"camera.test"};
  const boost::shared_ptr<CJournal> m_log = boost::make_shared<CJournal>();  // the device's, as "LEVEL LINE"
  CJournal m_completions;
  // Not owned here, and not to be used once the controller is gone.
  CRecordingCamera* m_camera = nullptr;
  // Declared last and so destroyed first, while the journals that its final callbacks write to
  // still exist.
  std::unique_ptr<IDeviceController> m_controller;
};

}  // namespace plenvar::test
