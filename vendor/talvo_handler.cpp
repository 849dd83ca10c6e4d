#include "vendor/talvo_handler.h"

#include "framework/description/model_list.h"
#include "vendor/talvo_camera.h"

namespace plenvar::talvo_handler {
namespace {

using namespace talvo_camera;

constexpr char kFamilyXpath[] = "/ModelList/Family";

CError ReadIdentity(const std::string& address, const CAuthentication& authentication, const CBrisqModelList& modelList,
                    std::string& reply) {
  return CTalvoCamera::talGetResource(kDeviceInfoPath, reply, authentication,
                                      modelList.getDefaultAuthentication().defaultProfile, address);
}

}  // namespace

CTalvoHandler::CTalvoHandler(IHandlerContext* context)
    : CBrisqHandler(context), m_modelListParser(ParseModelList(m_context->getDataDirectory().str())) {}

CTalvoHandler::~CTalvoHandler() { StopPostedWork(); }

void CTalvoHandler::testAuthenticationAsync(const std::string& address, const CAuthentication& authentication,
                                            const CCallback& callback,
                                            const boost::shared_ptr<CBrisqModelList>& modelList) {
  std::string reply;
  Call(callback, ReadIdentity(address, authentication, *modelList, reply));
}

// The host tries each of its handlers on an address, so finding no device of ours is not an error.
void CTalvoHandler::queryDeviceAsync(const std::string& address, const CAuthentication& authentication,
                                     COptional<CDeviceId>& deviceId, const CCallback& callback) {
  deviceId.reset();
  try {
    std::string reply;
    if (!ReadIdentity(address, authentication, *m_modelList, reply)) deviceId = Identify(reply);
  } catch (const std::exception& error) {
    LogDebug("%s, std::exception{%s}", __func__, error.what());
  } catch (...) {
    // Whatever went wrong, the host is to hear that there is no device of ours here, not that the query failed.
  }
  Call(callback, CError::Success());
}

COptional<CDeviceId> CTalvoHandler::Identify(const std::string& identityDocument) const {
  const CDeviceDocument document(identityDocument);
  if (!document.Optional(ModelNameXpath(m_modelListParser))) return boost::none;

  // Whatever its model: one that is not listed still works, with the generic profile.
  const std::vector<Node> families = m_modelListParser.GetRootNode().Find(kFamilyXpath);
  if (families.empty()) throw xml_parser::MissingNodeError(kFamilyXpath);

  const std::string mac = document.xpathGetContent(kMacAddressXpath);
  LogDebug("macAddress{%s}", mac.c_str());
  return CDeviceId{CFamilyId(families.front().GetProp("name")), CSerialId(mac)};
}

}  // namespace plenvar::talvo_handler
