#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "tests/support/system_log.h"
#include "tests/vendor/vendor_device.h"
#include "vendor/credentials.h"

namespace plenvar::test {
namespace {

using namespace talvo_camera;
using camsim::SReply;
using camsim::SRequest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kColorPath[] = "/Image/channels/1/Color";

void AnswerWith(CVendorDevice& device, const std::string& body) {
  device.Intercept([body](const SRequest&) { return SReply::Ok(body, camsim::kXmlType); });
}

TEST(EraseXmlns, ChangesOnlyTheStartOfAttributeNames) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(<a xmlns="u"><b/></a>)", R"(<a lns="u"><b/></a>)"},
      {"<a v='1'\n\txmlns:p='u' xmlns='w'/>", "<a v='1'\n\tlns:p='u' lns='w'/>"},
      {R"(<a v="1>2" xmlns="u">)", R"(<a v="1>2" lns="u">)"},
      {R"(<!-- it's --><a><![CDATA["]]><b xmlns="u"/>)", R"(<!-- it's --><a><![CDATA["]]><b lns="u"/>)"},
      {"<a xmlns", "<a lns"},
  };
  for (auto [text, expected] : cases) {
    EraseXmlns(text);
    EXPECT_EQ(text, expected);
  }

  for (const std::string kept : {"", "xmlns", "<", R"(<a>my xmlns="u" camera</a>)", R"(<xmlns myxmlns="1"/>)",
                                 R"(<a v=" xmlns=" w=' xmlns'/>)", R"(<a><![CDATA[<b xmlns="u">]]></a>)",
                                 R"(<!-- <b xmlns="u"> -->)", R"(<?note xmlns="u"?>)", R"(<a v=" xmlns)"}) {
    std::string text = kept;
    EraseXmlns(text);
    EXPECT_EQ(text, kept);
  }
}

TEST(VendorRequests, GetAddsAMissingSlashAndPreparesTheReplyForPlainXpaths) {
  CVendorDevice device;
  const auto camera = device.NewCamera();
  for (const char* path : {"System/deviceInfo", "/System/deviceInfo"}) {
    std::string reply;
    ASSERT_EQ(camera->talGetResource(path, reply), CError::Success());
    EXPECT_EQ(CDeviceDocument(reply).Text("/DeviceInfo/model"), "CBX-F210");
  }
  EXPECT_EQ(device.Requests("/System/deviceInfo").size(), 2U);
}

TEST(VendorRequests, AnEmptyPathFailsWithoutATransfer) {
  CVendorDevice device;
  const auto camera = device.NewCamera();
  const CSystemLog log;
  std::string reply;
  for (const CError& result :
       {camera->talGetResource("", reply), camera->talPutResource("", ""), camera->talDeleteResource("", "")}) {
    EXPECT_EQ(result.getCode(), kFailed);
    EXPECT_EQ(result.getOrigin(), kFromUnspecified);
  }
  EXPECT_THAT(device.Requests(), IsEmpty());
  EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("[talGetResource, "), HasSubstr("[talPutResource, "),
                                       HasSubstr("[talDeleteResource, ")));
}

TEST(VendorRequests, WithoutCredentialsOnlyReadsAreSent) {
  CVendorDevice device("fixed", {.auth = camsim::Auth::None});
  device.record.authentication = {nullptr, nullptr, nullptr, std::to_string(device.Port()).c_str()};
  const auto camera = device.NewCamera();

  const CError refusal(kBadAuthentication, kFromHandler, "Unable to get Authentication data");
  EXPECT_EQ(camera->talPutResource("/System/reboot", ""), refusal);
  EXPECT_EQ(camera->talDeleteResource("/System/reboot", ""), refusal);
  EXPECT_THAT(device.Requests(), IsEmpty());

  std::string reply;
  EXPECT_EQ(camera->talGetResource(kDeviceInfoPath, reply), CError::Success());
}

TEST(VendorRequests, APutSendsItsBodyWithoutWaitingToBeAskedForIt) {
  CVendorDevice device;
  device.RefuseWrites(camsim::kStatusOk, "");
  const std::string body(2 << 20, 'x');  // libcurl announces only large bodies

  EXPECT_EQ(device.NewCamera()->talPutResource(kColorPath, body), CError::Success());

  ASSERT_EQ(device.Writes().size(), 1U);
  EXPECT_TRUE(device.Writes()[0].body == body);
  EXPECT_EQ(device.Writes()[0].Header("Expect"), "");
  EXPECT_EQ(device.Writes()[0].Header("Pragma"), "") << "the camera's header list replaces the executor's";
}

TEST(VendorRequests, TheStatusReplyDecidesTheResult) {
  const std::pair<int, CError> cases[] = {
      {1, CError::Success()},
      {2, {kDeviceStatus, kFromDevice, "why"}},
      {4, {kInvalidRequest, kFromHandler, "why"}},
      {5, {kBadArgument, kFromHandler, "why"}},
      {6, {kBadArgument, kFromHandler, "why"}},
      {7, CError::Success()},
      {0, {kFailed, kFromDevice, "why"}},
      {3, {kFailed, kFromDevice, "why"}},
      {8, {kFailed, kFromDevice, "why"}},
      {-1, {kFailed, kFromDevice, "why"}},
  };
  CVendorDevice device;
  const auto camera = device.NewCamera();
  for (const auto& [status, expected] : cases) {
    device.Http().ClearRequests();
    device.RefuseWrites(status, "why");
    EXPECT_EQ(camera->talPutResource("/a", "<b/>", false), expected) << status;
    EXPECT_EQ(camera->talDeleteResource("/a", "", false), expected) << status;
    EXPECT_THAT(device.WriteLines(), ElementsAre("PUT /a", "DELETE /a")) << status;
  }
}

TEST(VendorRequests, AnIncompleteStatusReplyIsNeverMistakenForSuccess) {
  const std::pair<std::string, CError> cases[] = {
      {"<r><statusCode>1</statusCode></r>", CError::Success()},
      {"<r><statusCode>2</statusCode></r>", {kDeviceStatus, kFromDevice, ""}},
      {"<r><statusString>OK</statusString></r>", {kNotSupported, kFromDevice, "Can not find node: //statusCode"}},
      {"", {kFailed, kFromUnspecified, "xmlReadMemory error"}},
  };
  CVendorDevice device;
  const auto camera = device.NewCamera();
  for (const auto& [reply, expected] : cases) {
    AnswerWith(device, reply);
    EXPECT_EQ(camera->talPutResource("/a", ""), expected) << reply;
  }
  for (const char* reply : {"<r><statusCode>1st</statusCode></r>", "OK"}) {
    AnswerWith(device, reply);
    const CError result = camera->talPutResource("/a", "");
    EXPECT_EQ(result.getCode(), kFailed) << reply;
    EXPECT_EQ(result.getOrigin(), kFromUnspecified) << reply;
  }
}

TEST(VendorRequests, ADeviceThatAsksForARebootGetsExactlyOne) {
  CVendorDevice device;
  const auto camera = device.NewCamera();

  device.RefuseWrites(camsim::kStatusRebootNeeded, "");  // the reboot too
  EXPECT_EQ(camera->talPutResource("/a", "", true), CError::Success());
  EXPECT_THAT(device.WriteLines(), ElementsAre("PUT /a", "PUT /System/reboot"));

  device.RefuseWrites(camsim::kStatusBusy, "Not now", "/System/reboot");
  EXPECT_EQ(camera->talDeleteResource("/a", "", true), CError(kDeviceStatus, kFromDevice, "Not now"));
}

TEST(VendorRequests, AGarbledReplyFailsOneReadAndNotTheNext) {
  CVendorDevice device;
  const auto camera = device.BringUp();
  CString count;
  device.AnswerGarbage();
  EXPECT_EQ(camera->GetAudioInputCodecCount(0, count).getCode(), kFailed);
  device.Recover();
  EXPECT_EQ(camera->GetAudioInputCodecCount(0, count), CError::Success());
}

TEST(VendorRequests, AFailedTransferIsLoggedWithoutThePassword) {
  CVendorDevice device;
  device.Intercept([](const SRequest&) { return SReply::Status(camsim::kHttpServerError, "100%s broken"); });
  const auto camera = device.NewCamera();
  const CSystemLog log;

  const CError expected(kDeviceStatus, kFromDevice, "HTTP status 500");
  std::string reply;
  EXPECT_EQ(camera->talGetResource("/a", reply), expected);
  EXPECT_EQ(camera->talPutResource("/b", "<sent/>"), expected);

  for (const char* line : {"talGetResource, url{http://127.0.0.1/a}, err{HTTP status 500}",
                           "talPutResource, url{http://127.0.0.1/b}, err{", "req:<sent/>", "rsp:100%s broken"}) {
    EXPECT_THAT(log.Text(), HasSubstr(line));
  }
  EXPECT_THAT(log.Text(), Not(HasSubstr(kCameraPassword)));
}

TEST(VendorCredentials, TheSecurityLevelChoosesSchemeAndMethod) {
  const auto convert = [](const char* secure, const char* hostPort) {
    std::string scheme = "old", method = "old", port = "old";
    ConvertAuthentication({"user", "password", secure, hostPort}, scheme, method, port);
    return scheme + ' ' + method + ' ' + port;
  };
  EXPECT_EQ(convert(nullptr, nullptr), "http BASIC ");
  EXPECT_EQ(convert("1", "0"), "http BASIC ");
  EXPECT_EQ(convert("2", "8080"), "http DIGEST 8080");
  EXPECT_EQ(convert("3", "443"), "https BASIC 443");
  EXPECT_EQ(convert("4", "80"), "http BASIC 80");

  const std::pair<const char*, long> methods[] = {{"BASIC", 1},        {"DIGEST", 2}, {"DIGEST_IE", 16},
                                                  {"GSSNEGOTIATE", 4}, {"ANY", -17},  {"basic", -17}};
  for (const auto& [name, mask] : methods) {
    EXPECT_EQ(MyAuthMethodFromString(name), mask) << name;
  }
}

TEST(VendorCredentials, APasswordCannotChangeWhereAUrlPoints) {
  const CAuthentication credentials("me@home", "x@evil/#", nullptr, nullptr);
  EXPECT_EQ(UrlWithCredentials("rtsp", credentials, "camera/a"), "rtsp://me%40home:x%40evil%2F%23@camera/a");
  EXPECT_EQ(UrlWithUserName("rtsp", credentials, "camera/a"), "rtsp://me%40home@camera/a");
}

}  // namespace
}  // namespace plenvar::test
