#pragma once

#include <string>

#include "framework/handler/brisq_handler.h"
#include "framework/services/xml_parser.h"

namespace plenvar::talvo_handler {

using namespace device_handler;
using brisq_utility::CBrisqModelList;

// The framework's handler, except that it tests credentials and identifies a device by asking for the device's identity
// document. The host owns it; both bodies run on the host's work runner, and only read what it holds.
class CTalvoHandler : public brisq_handler::CBrisqHandler {
 public:
  // Takes the context over. Unlike the framework's handler, it throws when there is no readable model list.
  explicit CTalvoHandler(IHandlerContext* context);
  ~CTalvoHandler() override;

 protected:
  void testAuthenticationAsync(const std::string& address, const CAuthentication& authentication,
                               const CCallback& callback, const boost::shared_ptr<CBrisqModelList>& modelList) override;
  void queryDeviceAsync(const std::string& address, const CAuthentication& authentication,
                        COptional<CDeviceId>& deviceId, const CCallback& callback) override;

 private:
  // Nothing when the document is not one of our devices'. Throws when it, or the model list, lacks a part of the id.
  COptional<CDeviceId> Identify(const std::string& identityDocument) const;

  const xml_parser::CXMLParser m_modelListParser;
};

}  // namespace plenvar::talvo_handler
