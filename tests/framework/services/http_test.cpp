#include <cstdlib>
#include <future>

#include <gmock/gmock.h>

#include "framework/services/cgi_lib.h"
#include "framework/services/http_executor.h"
#include "tests/support/files.h"
#include "tests/support/system_log.h"
#include "tests/support/waiting.h"
#include "tools/camsim/http_server.h"

namespace plenvar::test {
namespace {

using namespace brisq_http_utility;
using namespace brisq_utility;
using namespace camsim;
using namespace std::string_literals;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::Pair;

constexpr char kUser[] = "operator";
constexpr char kPassword[] = "s3cret@b:c/d#%20";
constexpr int kTimeoutSeconds = kPatience.count();

SReply Echo(const SRequest& request) { return SReply::Ok(request.method + ' ' + request.target + ' ' + request.body); }

SHttpOptions Demanding(Auth auth) { return {.auth = auth, .user = kUser, .password = kPassword}; }

CHandlerAuth ProfileFor(const CHttpServer& server, long authType = kAuthAny) {
  CHandlerAuth auth;
  auth.setUserName(kUser);
  auth.setPassword(kPassword);
  auth.setPort(server.Port());
  auth.setAuthType(authType);
  return auth;
}

boost::shared_ptr<CHttpExecutor> Executor(const CHandlerAuth& auth, bool binary = false) {
  return CHttpExecutor::CreateHttpExecutor(auth, "127.0.0.1", kTimeoutSeconds, binary);
}

CError TransferError(CURLcode code) { return {kAccessFailure, kFromDevice, CHttpExecutor::GetLastError(code)}; }

SBrisqUrl Request(const std::string& path, const std::vector<std::string>& keys = {}) {
  return {"", "", path, {}, keys};
}

TEST(HttpExecutor, SendsEveryMethodUnderEveryAuthentication) {
  const std::pair<Auth, long> cases[] = {
      {Auth::None, kAuthAny},  {Auth::None, kAuthDigest}, {Auth::Basic, kAuthBasic},       {Auth::Digest, kAuthDigest},
      {Auth::Basic, kAuthAny}, {Auth::Digest, kAuthAny},  {Auth::BasicOrDigest, kAuthAny},
  };
  // Longer than libcurl's upload buffer, so a repeated request has to start it over.
  const std::string body = "<a>" + std::string(100'000, 'x') + "</a>";
  for (const auto& [demanded, authType] : cases) {
    SCOPED_TRACE(testing::Message() << "demanded " << static_cast<int>(demanded) << ", profile " << authType);
    const CHttpServer server(Echo, Demanding(demanded));
    const auto executor = Executor(ProfileFor(server, authType));
    std::string reply;

    EXPECT_EQ(executor->HttpPut(server.Url("/a"), body, reply), CError::Success());
    EXPECT_TRUE(reply == "PUT /a " + body) << reply.size();
    EXPECT_EQ(executor->HttpPost(server.Url("/b"), "<b/>", reply), CError::Success());
    EXPECT_EQ(reply, "POST /b <b/>");
    EXPECT_EQ(executor->HttpPut(server.Url("/c"), "", reply), CError::Success());
    EXPECT_EQ(reply, "PUT /c ");
    EXPECT_EQ(executor->HttpDelete(server.Url("/d"), "<d/>", reply), CError::Success());
    EXPECT_EQ(reply, "DELETE /d ");
    EXPECT_EQ(executor->HttpGet(server.Url("/e"), reply), CError::Success());
    EXPECT_EQ(reply, "GET /e ");
  }
}

TEST(HttpExecutor, SendsTheFixedHeadersOnlyWithABody) {
  const CHttpServer server(Echo);
  const auto executor = Executor(ProfileFor(server));
  std::string reply;
  executor->HttpPut(server.Url("/body"), "x", reply);
  executor->HttpPost(server.Url("/body"), "x", reply);
  executor->HttpGet(server.Url("/none"), reply);
  executor->HttpDelete(server.Url("/none"), "x", reply);

  ASSERT_EQ(server.Requests().size(), 4);
  for (const SRequest& request : server.Requests("/body")) {
    EXPECT_THAT(request.headers,
                IsSupersetOf({Pair("content-type", "application/xml"), Pair("connection", "keep-alive"),
                              Pair("cache-control", "no-cache"), Pair("pragma", "no-cache"),
                              Pair("user-agent", "Mozilla/4.0 (Windows XP 5.1) Java/1.6.0_16")}));
  }
  for (const SRequest& request : server.Requests("/none")) {
    EXPECT_EQ(request.Header("Content-Type"), "");
  }
}

TEST(HttpExecutor, IsRefusedWithAWrongPasswordUntilItGetsTheRightOne) {
  for (const Auth demanded : {Auth::Basic, Auth::Digest}) {
    const CHttpServer server(Echo, Demanding(demanded));
    CHandlerAuth wrong = ProfileFor(server);
    wrong.setPassword("");
    const auto executor = Executor(wrong);
    std::string reply;
    EXPECT_EQ(executor->HttpGet(server.Url(), reply).getCode(), kBadAuthentication);
    EXPECT_EQ(executor->HttpPut(server.Url(), "x", reply).getCode(), kBadAuthentication);

    executor->setAuthentication(ProfileFor(server));
    EXPECT_EQ(executor->HttpGet(server.Url(), reply), CError::Success());
  }
}

TEST(HttpExecutor, NeverFallsBackFromDigestToBasic) {
  const CHttpServer server(Echo, Demanding(Auth::Basic));
  std::string reply;
  EXPECT_EQ(Executor(ProfileFor(server, kAuthDigest))->HttpGet(server.Url(), reply).getCode(), kBadAuthentication);
  EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST(HttpExecutor, KeepsTheProfilesMethodOnlyAfterAnUnchallengedGet) {
  const CHttpServer server(Echo);
  const auto executor = Executor(ProfileFor(server, kAuthBasic));
  std::string reply;
  EXPECT_EQ(executor->getLastSecussedAuthType(), -1);
  executor->HttpGet(server.Url(), reply);
  EXPECT_EQ(executor->getLastSecussedAuthType(), kAuthBasic);
  executor->HttpPut(server.Url(), "x", reply);
  EXPECT_EQ(executor->getLastSecussedAuthType(), 0);
}

TEST(HttpExecutor, HandsOutTheBodyOfAFailingStatus) {
  const CHttpServer server([](const SRequest& request) { return SReply::Status(kHttpServerError, request.method); });
  const auto executor = Executor(ProfileFor(server));
  const CError expected(kDeviceStatus, kFromDevice, "HTTP status 500");
  std::string reply;
  EXPECT_EQ(executor->HttpGet(server.Url(), reply), expected);
  EXPECT_EQ(reply, "GET");
  EXPECT_EQ(executor->HttpPut(server.Url(), "x", reply), expected);
  EXPECT_EQ(reply, "PUT");
}

TEST(HttpExecutor, ReportsEachWayOfGettingNoAnswerAndWorksAfterwards) {
  CHttpServer server([](const SRequest& request) {
    if (request.target == "/stall") return SReply::Stall();
    return request.target == "/hang-up" ? SReply::HangUp() : Echo(request);
  });
  const auto executor = Executor(ProfileFor(server));
  std::string reply;
  EXPECT_EQ(executor->HttpGet("127.0.0.1/a", reply), TransferError(CURLE_URL_MALFORMAT));
  EXPECT_EQ(executor->HttpGet(Request(""), reply, reply),
            CError(kInvalidRequest, kFromHandler, "invalid NULL request !"));
  EXPECT_EQ(executor->HttpGet(server.Url("/hang-up"), reply), TransferError(CURLE_GOT_NOTHING));

  executor->SetTimeout(1);
  EXPECT_EQ(executor->HttpPut(server.Url("/stall"), "x", reply), TransferError(CURLE_OPERATION_TIMEDOUT));
  executor->SetTimeout(kTimeoutSeconds);

  server.Stop();
  EXPECT_EQ(executor->HttpGet(server.Url(), reply), TransferError(CURLE_COULDNT_CONNECT));
  server.Start();
  EXPECT_EQ(executor->HttpGet(server.Url(), reply), CError::Success());
}

TEST(HttpExecutor, AnswersWithEveryByteOrItsBase64) {
  const CHttpServer server([](const SRequest& request) {
    return request.target == "/image" ? SReply::Ok("a\0\xff\xfe"s, "image/jpeg") : SReply::Ok("", "");
  });
  for (const bool binary : {false, true}) {
    const auto executor = Executor(ProfileFor(server), binary);
    std::string reply;
    std::string type;
    EXPECT_EQ(executor->HttpGet(Request("image"), reply, type), CError::Success());
    EXPECT_EQ(reply, binary ? "YQD//g==" : "a\0\xff\xfe"s);
    EXPECT_EQ(type, "image/jpeg");
    EXPECT_EQ(executor->HttpGet(Request("nothing"), reply, type), CError::Success());
    EXPECT_EQ(reply + type, "");
  }
}

TEST(HttpExecutor, LetsItsHookEndARequest) {
  const CHttpServer server(Echo);
  const auto executor = Executor(ProfileFor(server));
  std::vector<int> methods;
  executor->SetHttpOptFunc([&](void* /*handle*/, CHttpExecutor::HTTP_METHOD method) {
    methods.push_back(method);
    if (method == CHttpExecutor::HTTP_POST) throw 1;
    return CURLE_ABORTED_BY_CALLBACK;
  });
  std::string reply;
  EXPECT_EQ(executor->HttpPost(server.Url(), "x", reply),
            CError(kGeneralFailure, kFromHandler, "Uknown http interface error."));
  EXPECT_EQ(executor->HttpGet(server.Url(), reply), TransferError(CURLE_ABORTED_BY_CALLBACK));
  EXPECT_EQ(executor->HttpPut(server.Url(), "x", reply), TransferError(CURLE_ABORTED_BY_CALLBACK));
  EXPECT_THAT(methods, ElementsAre(1, 0, 4));
  EXPECT_THAT(server.Requests(), IsEmpty());
}

TEST(HttpExecutor, GoesToTheProfilesPortAndLogsNoCredentials) {
  const CHttpServer server([](const SRequest& request) {
    return request.target == "/missing" ? SReply::Status(kHttpNotFound) : SReply::Ok("%s%n");
  });
  const auto executor = Executor(ProfileFor(server));
  const CSystemLog log;
  std::string reply;
  EXPECT_EQ(executor->HttpPut("http://me:s3cret@127.0.0.1:1/a@b?c=d@e:f", "x", reply), CError::Success());
  executor->HttpDelete("http://me:s3cret@127.0.0.1/missing", "", reply);

  EXPECT_EQ(server.Requests("/a@b?c=d@e:f").size(), 1);
  EXPECT_THAT(
      log.Lines(),
      ElementsAre(
          ContainsRegex(R"(^<7>BRISQ::"\[URL, cost-time=[0-9]+ms]http://127.0.0.1:1/a@b\?c=d@e:f, return:%s%n"$)"),
          HasSubstr("ms]http://127.0.0.1/missing, Error:HTTP status 404")));
}

TEST(HttpExecutor, KeepsTheAnswersOfThreadsApart) {
  const CHttpServer server(Echo, Demanding(Auth::Digest));
  const auto shared = Executor(ProfileFor(server));
  const auto client = [&](const std::string& name) {
    for (int i = 0; i < 10; ++i) {
      std::string reply;
      (i % 2 ? shared : Executor(ProfileFor(server)))->HttpPut(server.Url(), name, reply);
      EXPECT_EQ(reply, "PUT / " + name);
    }
  };
  const auto other = std::async(std::launch::async, client, "other");
  client("this");
}

TEST(HttpExecutor, VerifiesTheCameraOverHttpsUnlessItIsListed) {
  const CHttpServer server(Echo, {.auth = Auth::Digest, .user = kUser, .password = kPassword, .tls = true});
  const CTempDirectory directory;
  const std::string trusted = directory.Write("camera.pem", server.CertificatePem());
  const CError unverified = TransferError(CURLE_PEER_FAILED_VERIFICATION);
  const struct {
    std::string host;
    std::string caFile;
    const char* unverifiedHosts;
    const char* cipher;
    CError expected;
  } cases[] = {
      {"127.0.0.1", trusted, "", CHandlerAuth::kDefaultCipher, CError::Success()},
      {"127.0.0.1", trusted, "", "HIGH", CError::Success()},
      {"127.0.0.1", trusted, "", "NO-SUCH-CIPHER", TransferError(CURLE_SSL_CIPHER)},
      {"127.0.0.1", "", "", "HIGH", unverified},
      {"localhost", trusted, "", "HIGH", unverified},
      {"127.0.0.1", "", "127.0.0.10,27.0.0.1,", "HIGH", unverified},
      {"127.0.0.1", "", "10.0.0.1, 127.0.0.1", "HIGH", CError::Success()},
      {"localhost", "", "LocalHost", "HIGH", CError::Success()},
  };
  for (const auto& [host, caFile, unverifiedHosts, cipher, expected] : cases) {
    setenv("BRISQ_TLS_CA_FILE", caFile.c_str(), 1);
    setenv("BRISQ_TLS_UNVERIFIED_HOSTS", unverifiedHosts, 1);
    CHandlerAuth auth = ProfileFor(server);
    auth.setSecure(CHandlerAuth::SECURE_HIGH);
    auth.setHttpsCipher(cipher);
    std::string reply;
    EXPECT_EQ(Executor(auth)->HttpGet("http://" + host + "/a", reply), expected)
        << host << ", trusting " << caFile << ", exempting " << unverifiedHosts << ", with " << cipher;
  }
  unsetenv("BRISQ_TLS_CA_FILE");
  unsetenv("BRISQ_TLS_UNVERIFIED_HOSTS");
}

TEST(CredentialProfile, TakesTheHostsValuesAndFillsTheGapsFromTheFamily) {
  const SBrisqAuthProfile family{"admin", "family-s3cret", "1", "8080", "8443", "digest", "HIGH", ";"};
  const struct {
    CAuthentication host;
    SBrisqAuthProfile profile;
    const char* expected;
    const char* password;
  } cases[] = {
      {{}, {}, "[user][port]80[secu]LOW[http-auth]CURLAUTH_ANY[ciph]RC4-MD5", ""},
      {{nullptr, nullptr, "3", "0"}, {}, "[user][port]443[secu]HIGH[http-auth]CURLAUTH_ANY[ciph]RC4-MD5", ""},
      {{nullptr, nullptr, "2", "x"}, {}, "[user][port]80[secu]MID[http-auth]CURLAUTH_DIGEST[ciph]RC4-MD5", ""},
      {{}, family, "[user]admin[port]8080[secu]LOW[http-auth]CURLAUTH_DIGEST[ciph]HIGH", "family-s3cret"},
      {{"", "", "1", "81"}, family, "[user][port]81[secu]LOW[http-auth]CURLAUTH_BASIC[ciph]HIGH", ""},
      {{"me", "pw", "3", nullptr}, family, "[user]me[port]8443[secu]HIGH[http-auth]CURLAUTH_DIGEST[ciph]HIGH", "pw"},
  };
  for (const auto& [host, profile, expected, password] : cases) {
    const CHandlerAuth auth(host, profile);
    EXPECT_EQ(auth.toString(), expected);
    EXPECT_EQ(auth.getPassword(), password);
    EXPECT_EQ(auth.getDelimiters(), profile.Delimiters.empty() ? "&\r\n'" : ";");
  }
}

TEST(CgiQuery, RemembersTheOfferedMethodsAndLogsUnderItsOwnName) {
  const CHttpServer server([](const SRequest&) { return SReply::Ok("model=X1&serial=7"); },
                           Demanding(Auth::BasicOrDigest));
  const SBrisqUrl request = Request("info", {"serial=", "model="});
  const CSystemLog log;
  for (const long authType : {kAuthAny, kAuthDigest}) {
    CHandlerAuth auth = ProfileFor(server, authType);
    std::vector<std::string> values{"earlier"};
    EXPECT_EQ(CBrisqCgiLib::brisqCgiGetQueryResult(request, "127.0.0.1", auth, values, kTimeoutSeconds),
              CError::Success());
    EXPECT_THAT(values, ElementsAre("earlier", "7", "X1"));
    EXPECT_EQ(auth.getAuthType(), authType == kAuthAny ? kAuthBasic | kAuthDigest : authType);
  }

  CHandlerAuth auth = ProfileFor(server, kAuthDigest);
  std::string reply;
  EXPECT_EQ(CBrisqCgiLib::brisqCgiGetRawResponse(request, "127.0.0.1", auth, reply, kTimeoutSeconds, /*binary=*/true),
            CError::Success());
  EXPECT_EQ(reply, "bW9kZWw9WDEmc2VyaWFsPTc=");
  EXPECT_EQ(auth.getAuthType(), kAuthBasic | kAuthDigest);

  EXPECT_TRUE(log.Holds("[brisqCgiGetQueryResult]<URL>http://127.0.0.1/info<RES,CODE=200>model=X1&serial=7"));
  EXPECT_TRUE(log.Holds("[brisqCgiGetRawResponse]<URL>http://127.0.0.1/info<RES,CODE=200>"));
  EXPECT_THAT(log.Text(), Not(HasSubstr("s3cret")));
}

TEST(CgiQuery, ChangesNothingWhenTheRequestFails) {
  const CHttpServer server([](const SRequest&) { return SReply::Status(kHttpNotFound, "a=1"); },
                           Demanding(Auth::Basic));
  const CSystemLog log;
  CHandlerAuth auth = ProfileFor(server);
  std::vector<std::string> values;
  for (const auto& [path, code] : {std::pair("info", kNotSupported), {"", kInvalidRequest}}) {
    const CError result =
        CBrisqCgiLib::brisqCgiGetQueryResult(Request(path, {"a="}), "127.0.0.1", auth, values, kTimeoutSeconds);
    EXPECT_EQ(result.getCode(), code);
  }
  EXPECT_THAT(values, IsEmpty());
  EXPECT_EQ(auth.getAuthType(), kAuthAny);
  EXPECT_THAT(log.Lines(),
              ElementsAre(HasSubstr("[brisqCgiGetQueryResult]<URL>http://127.0.0.1/info Error:HTTP status 404")));
}

TEST(CgiQuery, ExtractsOneValueForEachKeyUpToTheFirstFailure) {
  const char* const xml = "<r xmlns='urn:x'> <a id='7'>one</a> <b><c>two</c></b> <e/> </r>";
  const struct {
    const char* type;
    const char* answer;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    RtnCode code;
  } cases[] = {
      {"", "a=1&b=2\r\nc='3'&d=", {"b=", "a=", "c='", "d="}, {"2", "1", "3", ""}, kSuccess},
      {"text/plain", "a=1", {"a=", "b="}, {"1"}, kAccessFailure},
      {"text/xml",
       xml,
       {"R=r,T=a", "Root=r,Tag=b,Tag=c", "R=r,T=a,A=id", "T=r,T=b"},
       {"one", "two", "7", "two"},
       kSuccess},
      {"application/xml; charset=UTF-8", xml, {"R=other,T=a", "R=r,T=a,A=absent"}, {"", ""}, kSuccess},
      {"text/xml", "<r><a>cut</a><b", {"R=r,T=a"}, {"cut"}, kSuccess},
      {"text/xml", "", {"R=r"}, {}, kGeneralFailure},
      {"text/xml", xml, {"R=r,T=c"}, {}, kBadArgument},
      {"text/xml", xml, {"R=r,T=e,T=f"}, {}, kBadArgument},
      {"text/xml", xml, {"R=r,T="}, {}, kBadArgument},
      {"text/xml", xml, {"R=r,,T=a"}, {}, kBadArgument},
      {"text/xml", xml, {"R=r,A=id"}, {}, kBadArgument},
  };
  for (const auto& [type, answer, keys, expected, code] : cases) {
    SCOPED_TRACE(keys.back());
    const CError failure(code, kFromDevice, "Unable to get " + keys.back() + "; Invalid response from the camera.");
    std::vector<std::string> values;
    EXPECT_EQ(CBrisqCgiLib::brisqParseContent(answer, Request("a", keys), type, CHandlerAuth().getDelimiters(), values),
              code == kSuccess ? CError::Success() : failure);
    EXPECT_THAT(values, ElementsAreArray(expected));
  }
}

}  // namespace
}  // namespace plenvar::test
