#include "framework/handler/brisq_handler.h"

#include <cstring>
#include <string_view>

#include <boost/make_shared.hpp>

#include "framework/description/model_list.h"
#include "framework/handler/object_factory.h"
#include "framework/services/async_command.h"
#include "framework/services/log.h"
#include "framework/services/text.h"

namespace plenvar::brisq_handler::inline v1_0 {
namespace {

using namespace brisq_utility;

template <typename Record>
const Record* Find(const std::map<CString, Record>& records, const CString& name) {
  const auto found = records.find(name);
  return found == records.end() ? nullptr : &found->second;
}

CError IpSettingsUnsupportedError() { return {kNotSupported, kFromHandler, "The feature is unsupported."}; }

}  // namespace

CBrisqHandler::CBrisqHandler(IHandlerContext* context, std::chrono::milliseconds queryLimit)
    : m_context(context),
      m_modelList(boost::make_shared<CBrisqModelList>(m_context->getDataDirectory().str())),
      m_queryLimit(queryLimit) {
  m_modelList->initialize();

  for (const auto& name : m_modelList->getSupportedFamilies()) {
    m_families.emplace_back(std::string_view(name.data(), strnlen(name.data(), name.size())));
  }
  for (const auto& [shortName, oem] : m_modelList->getSupportedOems()) {
    m_oemIds.emplace_back(shortName);
    m_oems.emplace(shortName, oem);
  }
  for (const auto& [oemId, model] : m_modelList->getBrisqModelList()) {
    const auto& [name, type] = model;
    m_modelNumbers.emplace_back(name);
    m_models.emplace(name, CModelInfo{m_oems[oemId], name, brisq_utility::DeviceClassOf(type)});
  }
}

CBrisqHandler::~CBrisqHandler() { StopPostedWork(); }

CAsyncOp CBrisqHandler::queryFeature(HdlrFunc feature, bool& supported, const CCallback& callback) {
  supported = (feature == HdlrFunc_GetIpAddress && m_modelList->isSupportGetIp()) ||
              (feature == HdlrFunc_SetIpAddress && m_modelList->isSupportSetIp()) ||
              (feature == HdlrFunc_OemHandler && m_modelList->isOemHandler());
  return CompleteAtOnce(callback, CError::Success());
}

CAsyncOp CBrisqHandler::setIpAddress(const char* address, bool dhcp, const char* newAddress, const char* netmask,
                                     const char* gateway, const char* nameServer, const CAuthentication& authentication,
                                     const CFamilyId& family, const CCallback& callback) {
  const CIpAddrParams request{.address = OrEmpty(address),
                              .family = family.str(),
                              .authentication = authentication,
                              .dhcp = dhcp,
                              .newAddress = OrEmpty(newAddress),
                              .netmask = OrEmpty(netmask),
                              .gateway = OrEmpty(gateway),
                              .nameServer = OrEmpty(nameServer)};
  LogDebug("%s: Current_ip_addr=%s, New_ip_addr=%s, %s", __func__, request.address.c_str(), request.newAddress.c_str(),
           DescribeLogin(authentication).c_str());
  return PostIpRequest(&CBrisqHandler::setIpAddressAsync, request, callback);
}

CAsyncOp CBrisqHandler::getIpAddress(const char* address, COptional<bool>& dhcp, COptional<CString>& currentAddress,
                                     COptional<CString>& netmask, COptional<CString>& gateway,
                                     COptional<CString>& nameServer, const CAuthentication& authentication,
                                     const CFamilyId& family, const CCallback& callback) {
  const CIpAddrParams request{.address = OrEmpty(address),
                              .family = family.str(),
                              .authentication = authentication,
                              .answer = CIpAddrParams::SAnswer{dhcp, currentAddress, netmask, gateway, nameServer}};
  return PostIpRequest(&CBrisqHandler::getIpAddressAsync, request, callback);
}

const COemInfo* CBrisqHandler::getOemInfo(const CString& oemId) const { return Find(m_oems, oemId); }

const CModelInfo* CBrisqHandler::getModelInfo(const CString& model) const {
  if (const CModelInfo* exact = Find(m_models, model)) return exact;
  for (const auto& [name, info] : m_models) {
    if (name.str().find(model.str()) != std::string::npos) return &info;
  }
  return Find(m_models, brisq_utility::kGenericModel);
}

CAuthentication CBrisqHandler::getDefaultAuthentication(const char* /*address*/) const {
  return WithDefaultLogin("0", "0");
}

CAsyncOp CBrisqHandler::testAuthentication(const char* address, const CAuthentication& authentication,
                                           const CCallback& callback) {
  if (!authentication.isSet()) return CompleteAtOnce(callback, {kNoAuthentication, kFromHandler, "No auth set!"});
  return Post(callback, [this, host = OrEmpty(address), authentication](const CCallback& done) {
    testAuthenticationAsync(host, authentication, done, m_modelList);
  });
}

CAsyncOp CBrisqHandler::queryDevice(const char* address, const CAuthentication& authentication,
                                    COptional<CDeviceId>& deviceId, const CCallback& callback) {
  return Post(callback, [this, host = OrEmpty(address), authentication, &deviceId](const CCallback& done) {
    queryDeviceAsync(host, authentication, deviceId, done);
  });
}

CAsyncOp CBrisqHandler::findDevices(const CTime& /*deadline*/, const CAuthentication& /*authentication*/,
                                    CVector<CDiscovered>& /*found*/, const CCallback& callback) {
  return CompleteAtOnce(callback, {kNotSupported, kFromHandler, "Feature not supported yet"});
}

IDeviceController* CBrisqHandler::createDeviceController(IDeviceContext* context, const char* address,
                                                         COptional<CError>& /*error*/) {
  if (!context->getAuthentication().isSet()) return nullptr;
  return brisq_obj_factory::CObjectFactory::createControllerObject(context, OrEmpty(address),
                                                                   m_context->getDataDirectory().str(), m_modelList);
}

CAsyncOp CBrisqHandler::getSnapshotImage(const char* address, int input, const COptional<CString>& resolution,
                                         const CAuthentication& authentication, const CFamilyId& family, CString& image,
                                         const CCallback& callback) {
  const CAuthentication login =
      authentication.isSet() ? authentication : WithDefaultLogin(authentication.getSecure(), authentication.getPort());
  return Post(callback,
              [this, host = OrEmpty(address), family, input, resolution, login, &image](const CCallback& done) {
                getSnapshotImageAsync({host, family.str(), input, resolution, login, done, image});
              });
}

void CBrisqHandler::setIpAddressAsync(const boost::shared_ptr<CIpAddrParams>& request,
                                      const boost::shared_ptr<CBrisqModelList>& /*modelList*/) {
  Call(request->callback, IpSettingsUnsupportedError());
}

void CBrisqHandler::getIpAddressAsync(const boost::shared_ptr<CIpAddrParams>& request,
                                      const boost::shared_ptr<CBrisqModelList>& /*modelList*/) {
  Call(request->callback, IpSettingsUnsupportedError());
}

void CBrisqHandler::getSnapshotImageAsync(const CSnapshotImage& request) {
  Call(request.callback, CError(kNotSupported, kFromHandler, "Native snapshot API is not available."));
}

std::string CBrisqHandler::DescribeLogin(const CAuthentication& authentication) {
  return "UserName=" + OrEmpty(authentication.getUsername()) + ", Security=" + OrEmpty(authentication.getSecure()) +
         ", Port=" + OrEmpty(authentication.getPort());
}

CAuthentication CBrisqHandler::WithDefaultLogin(const char* secure, const char* port) const {
  const SBrisqAuthProfile profile = m_modelList->getDefaultAuthentication().defaultProfile;
  return {profile.UserName.c_str(), profile.Password.c_str(), secure, port};
}

CAsyncOp CBrisqHandler::Post(const CCallback& callback, const CPostedWork::Body& body) {
  // A copy, because the callback may delete the handler before the context has returned.
  const boost::shared_ptr<IHandlerContext> context = m_context;
  m_postedWork.Post(*context, callback, body);
  return CAsyncOp::Noncancelable();
}

CAsyncOp CBrisqHandler::PostIpRequest(IpBody body, const CIpAddrParams& request, const CCallback& callback) {
  return Post(callback, [this, body, shared = boost::make_shared<CIpAddrParams>(request)](const CCallback& done) {
    shared->callback = done;
    (this->*body)(shared, m_modelList);
  });
}

}  // namespace plenvar::brisq_handler::v1_0
