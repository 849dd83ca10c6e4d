#pragma once

#include <chrono>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "framework/handler/posted_work.h"
#include "platform/handlerapi/base_handler.h"
#include "platform/handlerimpl/snapshot_image.h"

namespace plenvar::brisq_utility::inline v1_0 {
class CBrisqModelList;
}

namespace plenvar::brisq_handler::inline v1_0 {

using namespace device_handler;
using brisq_utility::CBrisqModelList;
using handler_impl::CSnapshotImage;

struct QUERY_PARAM;

// A request to read or change a device's IP settings, on its way to the work runner.
struct CIpAddrParams {
  // The host's own variables, to be filled before the callback completes.
  struct SAnswer {
    COptional<bool>& dhcp;
    COptional<CString>& address;
    COptional<CString>& netmask;
    COptional<CString>& gateway;
    COptional<CString>& nameServer;
  };

  std::string address;
  std::string family;
  CAuthentication authentication;
  CCallback callback{};

  // For a change.
  bool dhcp = false;
  std::string newAddress{};
  std::string netmask{};
  std::string gateway{};
  std::string nameServer{};

  // For a read.
  boost::optional<SAnswer> answer{};
};

// The device handler for the families of a model list. The host owns it and calls it from any thread. What needs no
// device is answered at once, from tables that never change; the rest runs on the host's work runner, in the `…Async`
// bodies that a vendor's handler may replace.
class CBrisqHandler : public CBaseHandler {
 public:
  static constexpr std::chrono::seconds kQueryLimit{5};

  // Takes the context over. Without a readable model list the handler supports nothing.
  explicit CBrisqHandler(IHandlerContext* context, std::chrono::milliseconds queryLimit = kQueryLimit);
  ~CBrisqHandler() override;

  CAsyncOp queryFeature(HdlrFunc feature, bool& supported, const CCallback& callback) override;
  CAsyncOp setIpAddress(const char* address, bool dhcp, const char* newAddress, const char* netmask,
                        const char* gateway, const char* nameServer, const CAuthentication& authentication,
                        const CFamilyId& family, const CCallback& callback) override;
  CAsyncOp getIpAddress(const char* address, COptional<bool>& dhcp, COptional<CString>& currentAddress,
                        COptional<CString>& netmask, COptional<CString>& gateway, COptional<CString>& nameServer,
                        const CAuthentication& authentication, const CFamilyId& family,
                        const CCallback& callback) override;

  CVector<CFamilyId> getSupportedFamilies() const override { return m_families; }
  CVector<CString> getSupportedOemIds() const override { return m_oemIds; }
  const COemInfo* getOemInfo(const CString& oemId) const override;
  CVector<CString> getSupportedModelNums() const override { return m_modelNumbers; }
  // The model of that name, else the first whose name contains the text, else the generic one.
  const CModelInfo* getModelInfo(const CString& model) const override;

  CAuthentication getDefaultAuthentication(const char* address) const override;
  CAsyncOp testAuthentication(const char* address, const CAuthentication& authentication,
                              const CCallback& callback) override;
  CAsyncOp queryDevice(const char* address, const CAuthentication& authentication, COptional<CDeviceId>& deviceId,
                       const CCallback& callback) override;
  CAsyncOp findDevices(const CTime& deadline, const CAuthentication& authentication, CVector<CDiscovered>& found,
                       const CCallback& callback) override;

  void shutdownHandler() override {}

  IDeviceController* createDeviceController(IDeviceContext* context, const char* address,
                                            COptional<CError>& error) override;

  CAsyncOp getSnapshotImage(const char* address, int input, const COptional<CString>& resolution,
                            const CAuthentication& authentication, const CFamilyId& family, CString& image,
                            const CCallback& callback) override;

 protected:
  // A derived handler calls this first thing in its destructor: from then on none of its bodies runs.
  void StopPostedWork() { m_postedWork.Stop(); }

  virtual void findDevicesAsync() {}
  virtual void testAuthenticationAsync(const std::string& address, const CAuthentication& authentication,
                                       const CCallback& callback, const boost::shared_ptr<CBrisqModelList>& modelList);
  // Succeeds without a device id when there is no device of ours.
  virtual void queryDeviceAsync(const std::string& address, const CAuthentication& authentication,
                                COptional<CDeviceId>& deviceId, const CCallback& callback);
  // Asks the device in the manner of every family at once, and takes the first that fits.
  virtual RtnCode queryBrisqDevice(const std::string& address, COptional<CDeviceId>& deviceId,
                                   const CAuthentication& authentication);
  // One family's part in that. Static, because its detached thread can outlive the handler.
  static void queryDeviceThread(const boost::shared_ptr<QUERY_PARAM>& query);
  virtual void setIpAddressAsync(const boost::shared_ptr<CIpAddrParams>& request,
                                 const boost::shared_ptr<CBrisqModelList>& modelList);
  virtual void getIpAddressAsync(const boost::shared_ptr<CIpAddrParams>& request,
                                 const boost::shared_ptr<CBrisqModelList>& modelList);
  virtual void getSnapshotImageAsync(const CSnapshotImage& request);

  const boost::shared_ptr<IHandlerContext> m_context;
  const boost::shared_ptr<CBrisqModelList> m_modelList;

 private:
  using IpBody = void (CBrisqHandler::*)(const boost::shared_ptr<CIpAddrParams>&,
                                         const boost::shared_ptr<CBrisqModelList>&);

  // For a log line: without the password.
  static std::string DescribeLogin(const CAuthentication& authentication);
  CAuthentication WithDefaultLogin(const char* secure, const char* port) const;

  CAsyncOp Post(const CCallback& callback, const CPostedWork::Body& body);
  CAsyncOp PostIpRequest(IpBody body, const CIpAddrParams& request, const CCallback& callback);

  const std::chrono::milliseconds m_queryLimit;
  CVector<CFamilyId> m_families;
  CVector<CString> m_oemIds;
  std::map<CString, COemInfo> m_oems;
  CVector<CString> m_modelNumbers;
  std::map<CString, CModelInfo> m_models;
  CPostedWork m_postedWork;
};

}  // namespace plenvar::brisq_handler::v1_0
