#pragma once

// What the fuzz targets share. All of it is for one thread.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <boost/make_shared.hpp>

#include "framework/description/model_list.h"
#include "tests/fuzz/fake_curl.h"
#include "tools/dhctl/host/contexts.h"
#include "vendor/talvo_camera.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace plenvar::fuzz {

// Each target defines it. A fault is a crash, a sanitizer's report, an exception that gets out, a failed `Require`, or
// too much time or memory.
void Fuzz(const std::string& input);

// Aborts unless the property holds.
void Require(bool holds, const char* property);

// For an operation that may throw, because its caller turns an exception into an error.
template <typename Operation>
void MayThrow(Operation operation) {
  try {
    operation();
  } catch (const std::exception&) {
    // Refusing an input is no fault.
  }
}

// The data files that we ship.
const std::string& ShippedData();

// One document that answers every request as a healthy device would: the vendor's camera finds its elements wherever
// they stand. It has video input 1, and the dry contacts 3 and 7.
const std::string& HealthyReply();

// A camera that isn't up yet, with an empty configuration database.
template <typename Camera = talvo_camera::CTalvoCamera>
boost::shared_ptr<Camera> NewCamera(const std::string& dataDirectory = ShippedData()) {
  const auto modelList = boost::make_shared<brisq_utility::CBrisqModelList>(dataDirectory);
  modelList->initialize();
  const host::SDevice device{.address = "camera.invalid", .authentication = {"operator", "secret", nullptr, nullptr}};
  return boost::make_shared<Camera>(boost::make_shared<host::CDeviceContext>(device), device.address, modelList,
                                    dataDirectory);
}

template <typename Camera = talvo_camera::CTalvoCamera>
boost::shared_ptr<Camera> HealthyCamera() {
  AnswerAllWith(HealthyReply());
  auto camera = NewCamera<Camera>();
  Require(camera->initialize(), "a healthy device comes up");
  return camera;
}

// Reads and writes what a host would, on a camera that is up.
void UseCamera(brisq_camera_base::CBrisqCamera& camera);

}  // namespace plenvar::fuzz
