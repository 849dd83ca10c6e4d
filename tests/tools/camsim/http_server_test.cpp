#include "tools/camsim/http_server.h"

#include <atomic>
#include <future>
#include <list>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/select.h>

#include "tests/tools/camsim/transfer.h"

namespace plenvar::test {
namespace {

using namespace camsim;
using testing::ElementsAre;

SReply Echo(const SRequest& request) { return SReply::Ok(request.method + " " + request.target + " " + request.body); }

SReply Endless(const SRequest&) { return SReply::Stream(); }

std::future<SOutcome> Begin(const STransfer& transfer) { return std::async(std::launch::async, Perform, transfer); }

TEST(HttpServer, AdmitsOnlyTheRightPasswordInAnOfferedScheme) {
  const struct {
    Auth offered;
    unsigned long used;
    bool admitted;
  } cases[] = {
      {Auth::Basic, CURLAUTH_BASIC, true},         {Auth::Basic, CURLAUTH_DIGEST, false},
      {Auth::Digest, CURLAUTH_DIGEST, true},       {Auth::Digest, CURLAUTH_BASIC, false},
      {Auth::BasicOrDigest, CURLAUTH_BASIC, true}, {Auth::BasicOrDigest, CURLAUTH_ANY, true},
  };
  for (const auto& [offered, used, admitted] : cases) {
    SCOPED_TRACE(testing::Message() << "offered " << static_cast<int>(offered) << ", used " << used);
    CHttpServer server(Echo, {.auth = offered, .user = "a \"b\"", .password = "p@s:s"});
    STransfer put{server.Url("/a%20b?c=1,2&d"), "PUT", "text", "a \"b\":wrong", used};
    EXPECT_EQ(Perform(put).status, kHttpUnauthorized);

    put.login = "a \"b\":p@s:s";
    EXPECT_EQ(Perform(put).body, admitted ? "PUT /a%20b?c=1,2&d text" : "");
    EXPECT_EQ(server.Requests().size(), admitted ? 1 : 0);
  }
}

TEST(HttpServer, HasACertificateForItsOwnAddress) {
  CHttpServer server(Echo, {.address = "127.3.2.1", .tls = true});
  EXPECT_EQ(Perform({.url = server.Url(), .trustedPem = server.CertificatePem()}).status, kHttpOk);
  EXPECT_EQ(Perform({server.Url()}).result, CURLE_PEER_FAILED_VERIFICATION);
}

TEST(HttpServer, StreamsChunkByChunkUntilEitherSideStops) {
  for (const bool tls : {false, true}) {
    CHttpServer server(Endless, {.tls = tls});
    STransfer transfer{.url = server.Url(), .trustedPem = server.CertificatePem()};
    for (const bool inOrder : {true, false}) {
      auto pending = Begin(transfer);
      ASSERT_TRUE(server.WaitForStreams(1));
      server.Send("abcde", 2);
      inOrder ? server.EndStreams() : server.HangUpStreams();
      const SOutcome outcome = pending.get();
      EXPECT_THAT(outcome.chunks, ElementsAre("ab", "cd", "e"));
      EXPECT_EQ(outcome.result == CURLE_OK, inOrder);
    }

    transfer.leaveAfterChunks = 1;
    auto pending = Begin(transfer);
    ASSERT_TRUE(server.WaitForStreams(1));
    server.Send("a");
    EXPECT_TRUE(server.WaitForStreams(0));
  }
}

TEST(HttpServer, AnswersAStalledRequestWhenResumed) {
  std::atomic<bool> stalling = true;
  CHttpServer server([&](const SRequest&) { return stalling ? SReply::Stall() : SReply::Ok("late"); });
  auto pending = Begin({server.Url()});
  ASSERT_TRUE(server.WaitForRequests(1));
  stalling = false;
  server.ResumeStalled();
  EXPECT_EQ(pending.get().body, "late");
}

TEST(HttpServer, DropsEveryoneAtStopAndComesBackOnTheSamePort) {
  CHttpServer server([](const SRequest& request) {
    if (request.target == "/stall") return SReply::Stall();
    return request.target == "/stream" ? SReply::Stream() : SReply::HangUp();
  });
  auto stalled = Begin({server.Url("/stall")});
  auto streaming = Begin({server.Url("/stream")});
  ASSERT_TRUE(server.WaitForRequests(2));

  server.Stop();
  EXPECT_NE(stalled.get().result, CURLE_OK);
  EXPECT_NE(streaming.get().result, CURLE_OK);
  EXPECT_EQ(Perform({server.Url()}).result, CURLE_COULDNT_CONNECT);

  server.Start();
  EXPECT_EQ(Perform({server.Url()}).result, CURLE_GOT_NOTHING);
}

TEST(HttpServer, WorksWithHighDescriptorNumbers) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  std::list<CDescriptor> taken;
  while (taken.emplace_back(open("/dev/null", O_RDONLY)).Get() < FD_SETSIZE) {
  }

  CHttpServer server(Echo);
  EXPECT_EQ(Perform({server.Url()}).status, kHttpOk);
}

}  // namespace
}  // namespace plenvar::test
