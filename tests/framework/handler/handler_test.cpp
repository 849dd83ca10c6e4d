/*
 * Tests CBrisqHandler through the calls that a host makes: its answers from a model list in a
 * temporary directory, the work it posts, and its requests to a simulated camera. A test starts an
 * operation with a callback and then either blocks in Await or lets the journal record the
 * completion as a line of text, so that the order can be checked as well. The fixtures share one
 * work runner, and a task that blocks there holds back what is posted behind it. Several tests
 * delete the handler during an operation, and the callbacks still pending must then report a
 * cancellation.
 */
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "framework/handler/brisq_handler.h"
#include "framework/handler/entry.h"
#include "tests/framework/handler/journal.h"
#include "tests/framework/handler/recording_camera.h"
#include "tests/framework/handler/test_factory.h"
#include "tests/support/files.h"
#include "tests/support/simulated_camera.h"
#include "tests/support/system_log.h"
#include "tools/camsim/http_server.h"
#include "tools/dhctl/host/calls.h"

namespace plenvar::test {
namespace {

using brisq_handler::CBrisqHandler;
using brisq_handler::CIpAddrParams;
using camsim::SReply;
using host::Await;
using testing::ElementsAre;
using testing::IsEmpty;

// The tests depend on details of this list. "X10" is also a part of "A-X10-Plus", "Encoder"
// differs from "encoder" only by case, "--Generic" belongs to the second family, and that family's
// name has exactly 16 letters. The outer CommParam gives the default login, while the second
// family's own one makes the semicolon a delimiter.
constexpr char kModelList[] = R"(<ModelList version="1.1.000">
  <CommParam><UserName>factory</UserName><Password>preset</Password></CommParam>
  <TestAuth><BaseURL>/login</BaseURL></TestAuth>
  <Family name="Alpha">
    <OEM short_name="Zed" full_name="Zed Optics">
      <Model name="A-X10-Plus" type="Encoder" profile="a.xml"/>
      <Model name="X10" type="encoder" profile="a.xml"/>
    </OEM>
    <QueryFamily><BaseURL>/alpha/model</BaseURL><Search>value=</Search></QueryFamily>
    <QuerySerialNum><BaseURL>/alpha/serial</BaseURL><Search>value=</Search></QuerySerialNum>
    <IpChange get="support" set="no"/>
  </Family>
  <Family name="SixteenLettersXY">
    <OEM short_name="Ace" full_name="Ace Cameras">
      <Model name="B20" type="camera" profile="b.xml"/>
      <Model name="--Generic" type="camera" profile="b.xml"/>
    </OEM>
    <QueryFamily><BaseURL>/beta/model</BaseURL><Search>value=</Search></QueryFamily>
    <QuerySerialNum><BaseURL>/beta/serial</BaseURL><Search>value=</Search></QuerySerialNum>
    <CommParam><UserName>beta</UserName><Delimiters>;</Delimiters></CommParam>
  </Family>
</ModelList>)";

const CError kOk = CError::Success();
const CAuthentication kLogin(kCameraUser, kCameraPassword, "2", "8080");

class Handler : public testing::Test {
 protected:
  // The list has to be on disk before the handler is made, so a test that writes another list must
  // also make a new handler.
  Handler() {
    m_data.Write("brisq_model_list.xml", kModelList);
    m_handler = std::make_unique<CBrisqHandler>(NewContext());
  }

  // The caller owns the raw pointer until a handler takes it over.
  IHandlerContext* NewContext() { return new host::CHandlerContext(m_data.Path(), m_runner); }

  // Waits until the work runner has been through all that it was given.
  void DrainRunner() {
    Await([this](const CCallback& done) { m_runner.Post([done] { done(kOk); }); });
  }

  // "FAMILY/SERIAL", or "none".
  std::string Query(const CAuthentication& login) {
    // The id starts with stale content, so "none" proves that the query cleared it and didn't just
    // leave it alone. The completion must be kOk even when no device was identified.
    COptional<CDeviceId> id = CDeviceId{CFamilyId("stale"), CSerialId("stale")};
    EXPECT_EQ(Await([&](const auto& done) { m_handler->queryDevice("127.0.0.1", login, id, done); }), kOk);
    return id ? id->family.str() + '/' + id->serial.str() : "none";
  }

  CError TestLogin(const CAuthentication& login) {
    return Await([&](const auto& done) { m_handler->testAuthentication("127.0.0.1", login, done); });
  }

  // Members are destroyed in reverse order of declaration. The handler is last, so it goes first,
  // while the runner, the journal and the directory still exist for callbacks that its destructor
  // completes.
  CSystemLog m_systemLog;
  CTempDirectory m_data;
  CTestFactory m_factory;
  CJournal m_completions;
  host::CWorkRunner m_runner;
  std::unique_ptr<CBaseHandler> m_handler;
};

TEST_F(Handler, ComesFromTheEntryForItsOwnInterfaceVersionOnly) {
  // A refused call returns null and leaves the context with its caller, so the same one serves for
  // all three calls.
  std::unique_ptr<IHandlerContext> context(NewContext());
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateDeviceHandler(context.get(), 1, 1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "CreateDeviceHandler:: started ...\n");
  EXPECT_EQ(CreateDeviceHandler(context.get(), 2, 0), nullptr);

  // Version 1.0 is accepted, and the new handler now owns the context, hence release() instead of
  // get().
  m_handler.reset(CreateDeviceHandler(context.release(), 1, 0));
  EXPECT_NE(m_handler, nullptr);
  EXPECT_STREQ(getLibVersion(), "3.0.0");
}

TEST_F(Handler, AnswersFromTheModelList) {
  EXPECT_THAT(m_handler->getSupportedFamilies(), ElementsAre(CFamilyId("Alpha"), CFamilyId("SixteenLettersXY")));
  // OEMs and models come out sorted, not in the order of the list: "Zed" stands first there, and
  // "--Generic" leads the models because a hyphen sorts before letters.
  EXPECT_THAT(m_handler->getSupportedOemIds(), ElementsAre("Ace", "Zed"));
  EXPECT_THAT(m_handler->getSupportedModelNums(), ElementsAre("--Generic", "A-X10-Plus", "B20", "X10"));
  EXPECT_EQ(m_handler->getOemInfo("Zed")->fullName, "Zed Optics");
  // An OEM must be named in full, whereas a model is also found by a part of its name.
  EXPECT_EQ(m_handler->getOemInfo("Ze"), nullptr);
  EXPECT_EQ(m_handler->getModelInfo("B20")->oem.fullName, "Ace Cameras");
  EXPECT_EQ(m_handler->getModelInfo("X10")->deviceClass, DeviceClass_Encoder);
  // The type is compared with its case, so "Encoder" isn't taken for an encoder and the model
  // counts as a camera.
  EXPECT_EQ(m_handler->getModelInfo("A-X10-Plus")->deviceClass, DeviceClass_Camera);

  const CAuthentication login = m_handler->getDefaultAuthentication("anywhere");
  // The list gives just a name and a password, and the security and the port then read "0".
  EXPECT_THAT((std::vector<std::string>{login.getUsername(), login.getPassword(), login.getSecure(), login.getPort()}),
              ElementsAre("factory", "preset", "0", "0"));

  for (HdlrFunc feature : {HdlrFunc_GetIpAddress, HdlrFunc_SetIpAddress, HdlrFunc_OemHandler, HdlrFunc{3}}) {
    // Starts as the opposite of the expected answer, so a query that never wrote to the variable
    // would fail the check below.
    bool supported = feature != HdlrFunc_GetIpAddress;
    EXPECT_EQ(Await([&](const auto& done) { m_handler->queryFeature(feature, supported, done); }), kOk);
    EXPECT_EQ(supported, feature == HdlrFunc_GetIpAddress) << feature;
  }
}

TEST_F(Handler, MatchesAModelByNameThenByPartThenAsGeneric) {
  // "X10" is an exact name and wins over "A-X10-Plus", which contains it. "X1" is a part of both,
  // and the first in sorted order is taken. "x10" fails on its case, and "X100" is longer than
  // "X10" and so no part of it, which leaves both to the generic model.
  const std::pair<const char*, const char*> cases[] = {
      {"X10", "X10"}, {"X1", "A-X10-Plus"}, {"20", "B20"}, {"x10", "--Generic"}, {"X100", "--Generic"}};
  for (const auto& [text, model] : cases) {
    EXPECT_EQ(m_handler->getModelInfo(text)->modelName, model) << text;
  }
}

TEST_F(Handler, SupportsNothingWithoutAModelList) {
  m_data.Write("brisq_model_list.xml", "");
  m_handler = std::make_unique<CBrisqHandler>(NewContext());
  EXPECT_THAT(m_handler->getSupportedFamilies(), IsEmpty());
  // Without a list there is no generic model to fall back on either, so the result is null.
  EXPECT_EQ(m_handler->getModelInfo("X10"), nullptr);
  // With no family to ask, the query still completes with success and just clears the id.
  EXPECT_EQ(Query(kLogin), "none");
}

TEST_F(Handler, CreatesAControllerOnlyForADeviceWithCredentials) {
  std::string made;
  // Replaces the factory's way of making a camera, and notes the address and the directory that
  // the handler passed on.
  m_factory.createCamera = [&](auto& context, auto& address, auto& models, auto& directory) {
    made = address + " from " + directory;
    return new CRecordingCamera(context, address, models, directory);
  };
  // An address without credentials yields no controller.
  EXPECT_EQ(host::OpenDevice(*m_handler, {"gate"}), nullptr);
  EXPECT_NE(host::OpenDevice(*m_handler, {"gate", kLogin}), nullptr);
  EXPECT_EQ(made, "gate from " + m_data.Path().string());
}

TEST_F(Handler, RefusesWhatItLeavesToVendorsAndLogsNoPassword) {
  CVector<CDiscovered> found;
  COptional<bool> dhcp;
  COptional<CString> text;
  CString image;
  m_handler->findDevices({}, kLogin, found, m_completions.Callback("find"));
  m_handler->testAuthentication("old", {}, m_completions.Callback("login"));
  // Lines() without a count doesn't wait, so both completions must have been recorded before the
  // calls returned.
  EXPECT_EQ(m_completions.Lines().size(), 2U) << "answered before returning, without the work runner";
  m_handler->getIpAddress("old", dhcp, text, text, text, text, kLogin, {}, m_completions.Callback("get"));
  m_handler->setIpAddress("old", false, "new", nullptr, nullptr, nullptr, kLogin, {}, m_completions.Callback("set"));
  m_handler->getSnapshotImage("old", 0, {}, kLogin, {}, image, m_completions.Callback("snapshot"));

  // The other three may be answered from another thread. Waiting for five lines also keeps the
  // local variables alive until the last operation that refers to them has completed.
  EXPECT_THAT(m_completions.Lines(5),
              ElementsAre("find: 3 3 Feature not supported yet", "login: 11 3 No auth set!",
                          "get: 3 3 The feature is unsupported.", "set: 3 3 The feature is unsupported.",
                          "snapshot: 3 3 Native snapshot API is not available."));
  EXPECT_TRUE(m_systemLog.Holds("Current_ip_addr=old, New_ip_addr=new, UserName=operator, Security=2, Port=8080"));
  EXPECT_FALSE(m_systemLog.Holds(kCameraPassword));
}

// ---- Posted work in a vendor's handler

class CVendorHandler : public CBrisqHandler {
 public:
  using Body = boost::function<void(const CCallback&)>;

  CVendorHandler(IHandlerContext* context, const Body& body) : CBrisqHandler(context), m_body(body) {}
  // Must be called here and not be left to the base destructor, because m_body, m_settings and the
  // overrides below are already gone when that one runs, and a posted body could still be using
  // them.
  ~CVendorHandler() override { StopPostedWork(); }

 private:
  // Hands the callback to the test's own body, which decides when, how often and whether to
  // complete it.
  void testAuthenticationAsync(const std::string&, const CAuthentication&, const CCallback& callback,
                               const boost::shared_ptr<CBrisqModelList>&) override {
    m_body(callback);
  }

  // Keeps the whole request, so that getIpAddressAsync can later return what arrived here.
  void setIpAddressAsync(const boost::shared_ptr<CIpAddrParams>& request,
                         const boost::shared_ptr<CBrisqModelList>&) override {
    m_settings = request;
    Call(request->callback, kOk);
  }

  // Needs an earlier setIpAddressAsync, since m_settings is null until then. What is written to
  // the answer must turn up in the variables that the host passed to getIpAddress.
  void getIpAddressAsync(const boost::shared_ptr<CIpAddrParams>& request,
                         const boost::shared_ptr<CBrisqModelList>&) override {
    request->answer->dhcp = m_settings->dhcp;
    request->answer->address = CString(m_settings->newAddress);
    request->answer->netmask = CString(m_settings->netmask);
    request->answer->gateway = CString(m_settings->gateway);
    request->answer->nameServer = CString(m_settings->nameServer);
    Call(request->callback, kOk);
  }

  void getSnapshotImageAsync(const brisq_handler::CSnapshotImage& request) override {
    const CAuthentication& login = request.authentication;
    // Puts the login into the image as "USER:PASSWORD@ADDRESS:PORT", which shows the test which
    // credentials reached the vendor's code.
    request.image =
        std::string(login.getUsername()) + ':' + login.getPassword() + '@' + request.address + ':' + login.getPort();
    Call(request.callback, kOk);
  }

  const Body m_body;
  boost::shared_ptr<CIpAddrParams> m_settings;
};

class PostedWork : public Handler {
 protected:
  // The default body is an empty function that throws when called, so it suits only tests that
  // don't call testAuthentication. The new handler is complete before the assignment deletes the
  // old one.
  void UseVendor(const CVendorHandler::Body& body = {}) {
    m_handler = std::make_unique<CVendorHandler>(NewContext(), body);
  }

  // Uses the login test as a carrier for any posted body, and records its completion under the
  // given name.
  void Post(const std::string& name) { m_handler->testAuthentication("gate", kLogin, m_completions.Callback(name)); }
};

TEST_F(PostedWork, CarriesTheHostsArgumentsAndVariablesToTheVendorsBodies) {
  UseVendor();
  COptional<bool> dhcp;
  COptional<CString> address, netmask, gateway, nameServer;
  // The host may pass an empty callback. The get that follows is posted behind this set, so
  // waiting for the get is enough.
  m_handler->setIpAddress("old", true, "new", "mask", "router", "dns", kLogin, {}, {});
  Await([&](const auto& done) {
    m_handler->getIpAddress("new", dhcp, address, netmask, gateway, nameServer, kLogin, {}, done);
  });
  EXPECT_TRUE(dhcp.value());
  EXPECT_THAT((std::vector{address.value(), netmask.value(), gateway.value(), nameServer.value()}),
              ElementsAre("new", "mask", "router", "dns"));

  CString image;
  Await([&](const auto& done) {
    // A login without a name and a password is filled up from the model list, while its own port
    // is kept: "factory:preset" from the list, 81 from the call.
    m_handler->getSnapshotImage("gate", 0, {}, {nullptr, nullptr, "1", "81"}, {}, image, done);
  });
  EXPECT_EQ(image, "factory:preset@gate:81");
  Await([&](const auto& done) {
    m_handler->getSnapshotImage("gate", 0, {}, {"me", "mine", "1", "82"}, {}, image, done);
  });
  EXPECT_EQ(image, "me:mine@gate:82");
}

TEST_F(PostedWork, CompletesExactlyOnceWhateverItsBodyDoes) {
  // Whatever comes first counts: an exception before any completion becomes an error, and one
  // after it is dropped, as is a second completion. A body may also return without completing and
  // do so from a later task, so its return alone must not count as a failure.
  const std::pair<const char*, CVendorHandler::Body> cases[] = {
      {"throws", [](auto&) { throw std::runtime_error("broken"); }},
      {"throws late", [](auto& done) { done(kOk), throw "broken"; }},
      {"completes twice", [](auto& done) { done(kOk), done(CError(kFailed, kFromDevice, "again")); }},
      {"completes later", [this](auto& done) { m_runner.Post([done] { done(kOk); }); }},
  };
  for (const auto& [name, body] : cases) {
    UseVendor(body);
    Post(name);
    // The next round replaces the handler, which would cancel a body that is still waiting, so the
    // runner has to get through this one first.
    DrainRunner();
  }
  EXPECT_THAT(m_completions.Lines(4), ElementsAre("throws: 2 0 Operation resulted in a problem", "throws late: ok",
                                                  "completes twice: ok", "completes later: ok"));
}

TEST_F(PostedWork, IsCancelledAndNeverRunsWhenTheHandlerGoesFirst) {
  UseVendor([](auto&) { ADD_FAILURE() << "ran in a deleted handler"; });
  std::promise<void> release;
  // Keeps the runner busy, so the three logins below are still waiting when the handler goes. A
  // shared future can be copied, and with it the lambda that holds it.
  m_runner.Post([released = release.get_future().share()] { released.wait(); });
  Post("first");
  // This callback throws when it is told of the cancellation, and that must not keep "last" from
  // being told too.
  m_handler->testAuthentication("gate", kLogin, [](const CError&) { throw std::runtime_error("the host's own"); });
  Post("last");

  m_handler.reset();
  // No waiting is needed, because the callbacks are called before the handler's deletion returns.
  EXPECT_THAT(m_completions.Lines(), ElementsAre("first: 4 3 Operation Canceled due to object destroy",
                                                 "last: 4 3 Operation Canceled due to object destroy"));
  // Lets the runner reach the tasks of the deleted handler. They must neither run the body nor
  // complete a second time, so the count stays at 2.
  release.set_value();
  DrainRunner();
  EXPECT_EQ(m_completions.Lines().size(), 2U);
}

TEST_F(PostedWork, KeepsTheVendorsHandlerWholeWhileItRuns) {
  // Declared outside the body because the future of std::async blocks in its destructor. Inside,
  // the body would wait for the deletion while the deletion waits for the body.
  std::future<void> deleted;
  UseVendor([&](auto& done) {
    deleted = std::async(std::launch::async, [this] { m_handler.reset(); });
    // The deletion must still be waiting after 50 ms, since it may not finish before the body has
    // returned.
    m_completions.Add(deleted.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready ? "gone" : "whole");
    done(kOk);
  });
  Post("running");
  EXPECT_THAT(m_completions.Lines(2), ElementsAre("whole", "running: ok"));
  // Joins the deleting thread before the fixture, whose m_handler it resets, is torn down.
  deleted.get();
}

TEST_F(PostedWork, MayDeleteTheHandlerFromItsCallback) {
  UseVendor([this](auto& done) {
    // Queues a second login behind the running one, so that there is something left to cancel when
    // the callback deletes the handler.
    Post("behind");
    done(kOk);
    m_completions.Add("body returns");
  });
  m_handler->testAuthentication("gate", kLogin, [this](const CError&) {
    m_handler.reset();
    m_completions.Add("deleted");
  });
  // "body returns" comes first because the callback isn't called inside done() but after the body
  // has ended. Otherwise the handler would be deleted under its own running code. "behind" is
  // cancelled during the reset and so precedes "deleted".
  EXPECT_THAT(m_completions.Lines(3),
              ElementsAre("body returns", "behind: 4 3 Operation Canceled due to object destroy", "deleted"));
}

// ---- The framework's own requests

class DeviceQuery : public Handler {
 protected:
  // Starts a device that gives these replies, and 404 for any other path.
  void Serve(const std::map<std::string, SReply>& replies) {
    // The replies are copied into the server's function, which is called long after Serve has
    // returned. A second call replaces the device.
    m_device = std::make_unique<camsim::CHttpServer>(
        [replies](const camsim::SRequest& request) {
          const auto found = replies.find(request.Path());
          return found == replies.end() ? SReply::Status(camsim::kHttpNotFound) : found->second;
        },
        camsim::SHttpOptions{.auth = camsim::Auth::Digest, .user = kCameraUser, .password = kCameraPassword});
  }

  // Needs a device, and reads the port from the current one, so it must be called after Serve.
  CAuthentication Login(const char* password = kCameraPassword) const {
    return {kCameraUser, password, "2", std::to_string(m_device->Port()).c_str()};
  }

  static SReply Value(const std::string& text) { return SReply::Ok("value=" + text); }

  // The detached threads must be out of libcurl before the process ends.
  void WaitForFailures(size_t count) {
    // Counts the lines of the whole test, not just those of the latest query, so a caller with
    // several queries passes a running total.
    EXPECT_TRUE(Eventually([&] {
      const auto lines = m_systemLog.Lines();
      return count <= static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
               return line.find("queryDeviceThread::") != std::string::npos;
             }));
    }));
  }

  std::unique_ptr<camsim::CHttpServer> m_device;
};

TEST_F(DeviceQuery, TestsCredentialsWithTheModelListsRequest) {
  Serve({{"/login", SReply::Ok("anything")}});
  EXPECT_EQ(TestLogin(Login()), kOk);
  // The device uses digest authentication and refuses this password, which must be told apart from
  // a device that doesn't answer at all, as after Stop() below.
  EXPECT_EQ(TestLogin(Login("wrong")).getCode(), kBadAuthentication);
  m_device->Stop();
  EXPECT_EQ(TestLogin(Login()).getCode(), kAccessFailure);
  EXPECT_TRUE(m_systemLog.Holds("testAuthenticationAsync: UserName=operator, Security=2, Port="));
  EXPECT_FALSE(m_systemLog.Holds(kCameraPassword));
}

TEST_F(DeviceQuery, TakesTheFamilyOfTheModelOrElseOfTheGenericOne) {
  // Only the second family's own profile ends a value at a semicolon.
  const std::pair<const char*, std::string> cases[] = {
      {"X10", "Alpha/" + std::string(32, 'a')}, {"B20", "SixteenLettersXY/b7"}, {"Unheard-of", "SixteenLettersXY/b7"}};
  size_t losers = 0;
  for (const auto& [model, expected] : cases) {
    Serve({{"/alpha/model", Value(model)},
           {"/alpha/serial", Value(std::string(40, 'a'))},
           {"/beta/model", Value(model)},
           {"/beta/serial", Value("b7;rest")}});
    EXPECT_EQ(Query(Login()), expected) << model;
    // Both families are asked in each round and one of them doesn't own the model, so each round
    // adds exactly one failure.
    WaitForFailures(++losers);
  }
}

TEST_F(DeviceQuery, SucceedsWithoutADeviceIdWhenEveryFamilyFails) {
  Serve({{"/alpha/model", Value("X10")}, {"/alpha/serial", Value("")}, {"/beta/model", Value("")}});
  EXPECT_EQ(Query(Login()), "none");
  EXPECT_TRUE(m_systemLog.Holds(
      "queryDeviceThread:: device IP: 127.0.0.1, Query http://127.0.0.1/alpha/model Error: Serial number is empty."));
  EXPECT_TRUE(m_systemLog.Holds("Model number is empty."));

  // The first family gets an answer here, but the model belongs to the second, whose own path
  // gives 404.
  Serve({{"/alpha/model", Value("B20")}, {"/alpha/serial", Value("1")}});
  EXPECT_EQ(Query(Login()), "none");
  EXPECT_TRUE(m_systemLog.Holds("Family not matched."));

  EXPECT_EQ(Query(Login("wrong")), "none");
  // The query ended because each family had failed, not because its time ran out.
  EXPECT_FALSE(m_systemLog.Holds("exceeds 5 seconds"));
  EXPECT_FALSE(m_systemLog.Holds(kCameraPassword));
}

TEST_F(DeviceQuery, CutsALongFamilyNameToItsIdAndNeverFindsThatFamily) {
  m_data.Write("brisq_model_list.xml", R"(<ModelList version="1.1.000">
  <Family name="SeventeenLettersX">
    <OEM short_name="Ace" full_name="Ace Cameras"><Model name="L1" type="camera" profile="l.xml"/></OEM>
    <QueryFamily><BaseURL>/long/model</BaseURL><Search>value=</Search></QueryFamily>
    <QuerySerialNum><BaseURL>/long/serial</BaseURL><Search>value=</Search></QuerySerialNum>
  </Family>
</ModelList>)");
  m_handler = std::make_unique<CBrisqHandler>(NewContext());
  // The name has 17 letters and an id holds 16, so the last letter is lost. The query then finds
  // no match, although the device gives both a model and a serial.
  EXPECT_THAT(m_handler->getSupportedFamilies(), ElementsAre(CFamilyId("SeventeenLetters")));

  Serve({{"/long/model", Value("L1")}, {"/long/serial", Value("s1")}});
  EXPECT_EQ(Query(Login()), "none");
  WaitForFailures(1);
}

TEST_F(DeviceQuery, DoesNotWaitForOtherFamiliesOnceOneHasAnswered) {
  Serve({{"/alpha/model", SReply::Stall()}, {"/beta/model", Value("B20")}, {"/beta/serial", Value("b7")}});
  EXPECT_EQ(Query(Login()), "SixteenLettersXY/b7");
  // The first family's request is still stalled at this point, which proves that the query
  // returned without it.
  EXPECT_FALSE(m_systemLog.Holds("/alpha/model Error"));
  // Breaks off the stalled request, so that its thread can fail, log and end.
  m_device->Stop();
  WaitForFailures(1);
}

TEST_F(DeviceQuery, GivesUpAtItsLimitAndLeavesThreadsThatNeedNoHandler) {
  Serve({{"/alpha/model", SReply::Stall()}, {"/beta/model", SReply::Stall()}});
  // Shortens the limit to 10 ms for the test. The logged text names 5 seconds regardless.
  m_handler = std::make_unique<CBrisqHandler>(NewContext(), std::chrono::milliseconds(10));
  EXPECT_EQ(Query(Login()), "none");
  EXPECT_TRUE(m_systemLog.Holds("The query device process exceeds 5 seconds."));
  // The two query threads are still stalled and outlive the handler. They must be able to finish
  // and log without it.
  m_handler.reset();
  m_device->Stop();
  WaitForFailures(2);
}

TEST_F(DeviceQuery, IsCancelledWhenTheHandlerIsDeletedWhileTheCameraStalls) {
  Serve({{"/login", SReply::Stall()}, {"/alpha/model", SReply::Stall()}, {"/beta/model", SReply::Stall()}});
  m_handler->testAuthentication("127.0.0.1", Login(), m_completions.Callback("login"));
  // Makes sure that the login is already talking to the camera, so that a running request is
  // cancelled and not a waiting one.
  ASSERT_TRUE(m_device->WaitForRequests(1));
  // The assignment deletes the first handler and with it cancels the login.
  m_handler = std::make_unique<CBrisqHandler>(NewContext());

  COptional<CDeviceId> id;
  m_handler->queryDevice("127.0.0.1", Login(), id, m_completions.Callback("query"));
  // The count goes on from the login's request, with one more for each of the two families.
  ASSERT_TRUE(m_device->WaitForRequests(3));
  m_handler.reset();

  EXPECT_THAT(m_completions.Lines(2), ElementsAre("login: 4 3 Operation Canceled due to object destroy",
                                                  "query: 4 3 Operation Canceled due to object destroy"));
  m_device->Stop();
  // Only the query's threads log such lines, so the cancelled login isn't counted.
  WaitForFailures(2);
}

}  // namespace
}  // namespace plenvar::test
