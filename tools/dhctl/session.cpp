#include "tools/dhctl/session.h"

#include <cstdio>
#include <cstdlib>

namespace plenvar::dhctl {
namespace {

std::unique_ptr<CBaseHandler> CreateHandler(const host::CPlugin& plugin, const std::string& dataDirectory,
                                            host::CWorkRunner& runner) {
  std::unique_ptr<CBaseHandler> handler = plugin.CreateHandler(dataDirectory, runner);
  if (handler->getSupportedFamilies().empty()) {
    throw std::runtime_error("no family can be read from " + dataDirectory + "/brisq_model_list.xml");
  }
  return handler;
}

const char* OrNull(const boost::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

host::SDevice DescribeDevice(const SOptions& options, const CBaseHandler& handler) {
  const CAuthentication defaults = handler.getDefaultAuthentication(options.address.c_str());
  const char* const password = std::getenv("DH_PASSWORD");
  host::SDevice device{
      .address = options.address,
      .authentication = {options.user ? options.user->c_str() : defaults.getUsername(),
                         password ? password : defaults.getPassword(), OrNull(options.secure), OrNull(options.port)},
      .family = handler.getSupportedFamilies().front(),
      .database = host::CConfigDatabase::Open(options.database),
  };
  if (options.verbose) {
    device.log = [](LogLevel level, const std::string& line) {
      std::fprintf(stderr, "device log %d: %s\n", level, line.c_str());
    };
  }
  return device;
}

}  // namespace

CSession::CSession(const SOptions& options)
    : m_plugin(options.plugin),
      m_handler(CreateHandler(m_plugin, options.dataDirectory, m_workRunner)),
      m_device(DescribeDevice(options, *m_handler)) {}

IDeviceController& CSession::Controller() {
  if (!m_controller) m_controller = host::OpenDevice(*m_handler, m_device);
  if (!m_controller) throw CError(kNoAuthentication, kFromUnspecified, "the handler needs credentials for the device");
  return *m_controller;
}

CBasePtzController& CSession::Ptz(int input) {
  std::unique_ptr<CBasePtzController>& ptz = m_ptzControllers[input];
  COptional<CError> error;
  if (!ptz) ptz.reset(Controller().createPtzController(input, error));
  if (!ptz) throw error.value_or(CError(kFailed, kFromUnspecified, "the handler made no PTZ controller"));
  return *ptz;
}

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Check(const CError& result) {
  if (result) throw result;
}

}  // namespace plenvar::dhctl
