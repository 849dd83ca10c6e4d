#include "tests/support/event_loop.h"

#include <atomic>
#include <cstring>
#include <list>
#include <numeric>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <netdb.h>
#include <sys/resource.h>

#include "platform/handlerimpl/asio_curl.h"
#include "platform/handlerimpl/asio_timer.h"
#include "tests/support/event_listener.h"
#include "tests/support/waiting.h"
#include "tools/camsim/descriptor.h"
#include "tools/camsim/http_server.h"

namespace {

constexpr char kSlowName[] = "slow.invalid";
std::atomic<bool> g_lookupRunning = false;
std::atomic<bool> g_lookupMayEnd = false;

}  // namespace

// Comes before the C library's, for libcurl too: a name server that doesn't answer for one name.
extern "C" int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** result) {
  if (!name || std::strcmp(name, kSlowName) != 0) {
    return reinterpret_cast<decltype(&getaddrinfo)>(dlsym(RTLD_NEXT, "getaddrinfo"))(name, service, hints, result);
  }
  g_lookupRunning = true;
  std::ignore = plenvar::test::Eventually([] { return g_lookupMayEnd.load(); });
  g_lookupRunning = false;
  return EAI_AGAIN;
}

namespace plenvar::test {
namespace {

using namespace camsim;
using namespace device_handler;
using namespace handler_impl;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class EventLoop : public testing::Test {
 protected:
  ~EventLoop() override {
    RunOn(curl, [&] { clients.clear(); });
  }

  // Its body and its outcome go to `seen`.
  CCurlClient& Start(const std::string& url, const CAsioService::Job& afterwards = {}) {
    return *RunOn(curl, [&] {
      CCurlClient& client = clients.emplace_back(GetCurlGlobals(), curl.getMulti());
      const curl_write_callback write = [](char* data, size_t, size_t count, void* lines) {
        static_cast<CEventLines*>(lines)->Add({data, count});
        return count;
      };
      client.setopt_throw(CURLOPT_URL, url.c_str());
      client.setopt_throw(CURLOPT_NOPROXY, "*");
      client.setopt_throw(CURLOPT_WRITEFUNCTION, write);
      client.setopt_throw(CURLOPT_WRITEDATA, &seen);
      client.activate([this, afterwards](boost::optional<CURLcode> result) {
        seen.Add(result ? "result " + std::to_string(*result) : "cancelled");
        if (afterwards) afterwards();
      });
      return &client;
    });
  }

  CEventLines seen;
  CHttpServer server{[](const SRequest& request) {
    return request.target == "/stream"  ? SReply::Stream()
           : request.target == "/stall" ? SReply::Stall()
                                        : SReply::Ok("hi");
  }};
  const boost::shared_ptr<CAsioService> service =
      boost::make_shared<CAsioService>(2, [this](const char* text) { seen.Add(std::string("fatal ") + text); });
  CAsioCurl curl{service};
  std::list<CCurlClient> clients;
};

TEST_F(EventLoop, RunsJobsOneAtATimeInOrderWhateverTheyThrow) {
  std::vector<int> expected(2000);
  std::iota(expected.begin(), expected.end(), 0);
  std::vector<int> order;
  for (const int job : expected) {
    curl.post([&order, job] {
      order.push_back(job);
      if (job == 10 || job == 20) throw std::runtime_error("job " + std::to_string(job));
      if (job == 30) throw job;
    });
  }
  EXPECT_EQ(RunOn(curl, [&] { return order; }), expected);
  EXPECT_THAT(seen.Next(3), UnorderedElementsAre("fatal job 10", "fatal job 20", "fatal Unknown exception"));
}

TEST_F(EventLoop, MayBeReleasedByOneOfItsOwnJobs) {
  auto other = boost::make_shared<CAsioService>(2, [](const char* text) { ADD_FAILURE() << text; });
  CAsioService& loop = *other;
  std::promise<void> posted;
  loop.post([&] {
    posted.get_future().wait();
    other.reset();
    seen.Add("released");
  });
  posted.set_value();
  EXPECT_THAT(seen.Next(), ElementsAre("released"));
}

TEST_F(EventLoop, TimerRunsOnceUnlessCancelledRescheduledOrReleased) {
  using namespace boost::posix_time;
  std::map<std::string, boost::shared_ptr<CAsioTimer>> timers;
  RunOn(curl, [&] {
    const ptime now = microsec_clock::universal_time();
    for (const std::string name : {"cancelled", "postponed", "released", "due", "later"}) {
      timers[name] = CAsioTimer::Create(service, [this, name] { seen.Add(name); });
      timers[name]->schedule(now - seconds(1));
    }
    // Meanwhile the loop's other thread queues the expiries, which is the hard case.
    EXPECT_TRUE(Eventually([&] { return microsec_clock::universal_time() > now + milliseconds(20); }));
    timers["cancelled"]->cancel();
    timers["postponed"]->schedule(now + hours(1));
    timers.erase("released");
    timers["later"]->schedule(microsec_clock::universal_time() + milliseconds(50));
  });
  EXPECT_THAT(seen.Next(2), ElementsAre("due", "later"));
  RunOn(curl, [&] { timers.clear(); });
  EXPECT_THAT(seen.Unread(), IsEmpty());
}

TEST_F(EventLoop, CarriesTransfersSideBySideOnHighDescriptors) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::list<CDescriptor> lowDescriptors;
  while (lowDescriptors.size() < FD_SETSIZE) {
    lowDescriptors.emplace_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
  }

  Start(server.Url("/stall"));
  CCurlClient& stream = Start(server.Url("/stream"));
  Start(server.Url(), [] { throw std::runtime_error("callback"); });
  EXPECT_THAT(seen.Next(3), ElementsAre("hi", "result 0", "fatal callback"));

  ASSERT_TRUE(server.WaitForStreams(1));
  server.Send("ab", 1);
  EXPECT_THAT(seen.Next(2), ElementsAre("a", "b"));
  RunOn(curl, [&] {
    stream.cancelAll();
    stream.cancelAll();
  });
  EXPECT_THAT(seen.Unread(), ElementsAre("cancelled"));
  EXPECT_TRUE(server.WaitForStreams(0));

  curl.shutdown();
  EXPECT_THAT(seen.Next(2), ElementsAre("cancelled", "cancelled"));
}

TEST_F(EventLoop, DoesNotWaitForANameLookupEvenToCancelIt) {
  CCurlClient& slow = Start(std::string("http://") + kSlowName);
  ASSERT_TRUE(Eventually([] { return g_lookupRunning.load(); }));
  RunOn(curl, [&] { slow.cancelAll(); });
  Start(server.Url());
  EXPECT_THAT(seen.Next(3), ElementsAre("cancelled", "hi", "result 0"));
  EXPECT_TRUE(g_lookupRunning);

  g_lookupMayEnd = true;
  EXPECT_TRUE(Eventually([] { return !g_lookupRunning; }));
}

TEST(HostEvents, ReadBackAsTheyWereMade) {
  gst_init(nullptr, nullptr);
  constexpr uint64_t kTime = 1'800'000'000'123'456'789;
  const Box box{0.25F, 0.5F, 0.75F, 1};
  const std::pair<std::unique_ptr<CEventBase>, const char*> cases[] = {
      {CPingEvent::Create(kTime), "ping"},
      {CDCStateEvent::Create(kTime, DryContactState_Active), "active"},
      {CMotionDetectEvent::Create(kTime, 1, 2, MotionDetectState_High, "gate", &box),
       "motion 1/2 high gate [0.25 0.5 0.75 1]"},
      {CFaceDetectEvent::Create(kTime, 3, 0, FaceDetectState_Low, nullptr, nullptr), "face 3/0 low"},
      {CBlurDetectEvent::Create(kTime, 0, 4, BlurDetectState_High, "caf\xe9"), "blur 0/4 high caf\uFFFD"},
  };
  for (const auto& [made, expected] : cases) {
    GstEvent* const event = made->refEvent();
    EXPECT_EQ(Describe(event), expected);
    EXPECT_EQ(ReadHostEvent(event).value().time, kTime);
    gst_event_unref(event);
  }
}

}  // namespace
}  // namespace plenvar::test
