// What a host does before it has a controller: the credential test and the device query.

#include <atomic>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "tests/plugin/loaded_plugin.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

// The document that the query draws its answer from: a test that replaces it changes the family or
// serial found, while the credential test still passes.
constexpr char kIdentity[] = "/System/deviceInfo";

// Await supplies the completion callback and returns the error it is called with, so the
// asynchronous call reads like a plain one here and in Query.
CError TestLogin(const CLoadedPlugin& plugin, const CHostedCamera& camera, const char* password = kCameraPassword) {
  return host::Await([&](const CCallback& done) {
    plugin.Handler().testAuthentication(camera.Address().c_str(), camera.LoginWith(password), done);
  });
}

// "FAMILY SERIAL", or "none". The query itself must always succeed.
std::string Query(const CLoadedPlugin& plugin, const CHostedCamera& camera, const char* password = kCameraPassword) {
  // Filled beforehand so that a query which finds nothing has to clear it. Were it left untouched,
  // the result would read "stale stale" instead of "none".
  COptional<CDeviceId> id = CDeviceId{CFamilyId("stale"), CSerialId("stale")};
  const CError result = host::Await([&](const CCallback& done) {
    plugin.Handler().queryDevice(camera.Address().c_str(), camera.LoginWith(password), id, done);
  });
  // A wrong password or an unreachable camera is no error for a query. It shows only as an empty
  // id, and TestLogin is the call that tells the reason.
  EXPECT_EQ(result, CError::Success());
  return id ? id->family.str() + ' ' + id->serial.str() : "none";
}

TEST(Identification, OnlyTheRightPasswordPassesUnderEachKindOfLogin) {
  const CLoadedPlugin plugin;
  for (const SCameraSetup& setup : {SCameraSetup{.auth = camsim::Auth::Basic},
                                    {.auth = camsim::Auth::Digest},
                                    {.auth = camsim::Auth::Basic, .tls = true}}) {
    const CHostedCamera camera("fixed", setup);
    SCOPED_TRACE(camera.record.authentication.getSecure());
    EXPECT_EQ(TestLogin(plugin, camera), CError::Success());
    EXPECT_EQ(Query(plugin, camera), "CorvelBasicX 02:cb:00:00:00:01");
    // The same plug-in has just accepted the right password for this camera, so a remembered
    // success would show up here.
    EXPECT_EQ(TestLogin(plugin, camera, "wrong").getCode(), kBadAuthentication);
    EXPECT_EQ(Query(plugin, camera, "wrong"), "none");
  }
}

TEST(Identification, ACameraThatIsDownOrNotTrustedIsInaccessible) {
  CHostedCamera down;
  down.GoDown();
  CHostedCamera untrusted("fixed", {.tls = true, .trusted = false});
  const CLoadedPlugin plugin;

  for (const CHostedCamera* camera : {&down, &untrusted}) {
    EXPECT_EQ(TestLogin(plugin, *camera).getCode(), kAccessFailure);
    EXPECT_EQ(Query(plugin, *camera), "none");
  }
  // The connection was given up before any request went out, so no login reached a camera whose
  // certificate is not trusted.
  EXPECT_TRUE(untrusted.Requests().empty());
}

TEST(Identification, ADeviceNeedsAModelAndAMacAddress) {
  // Longer than a serial may be: of the 40 characters, the first 32 come back. The model in that
  // case is one the list does not name, and the family is still found.
  const std::string longMac(40, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {"<Info><model>Unlisted</model><macAddress>" + longMac + "</macAddress></Info>",
       "CorvelBasicX " + longMac.substr(0, 32)},
      {"<Info><macAddress>1</macAddress></Info>", "none"},
      {"<Info><model>CBX-F210</model></Info>", "none"},
      {"It works!", "none"},
      {"", "none"},
  };
  CHostedCamera camera;
  const CLoadedPlugin plugin;
  for (const auto& [document, expected] : cases) {
    camera.Documents().Set(kIdentity, document);
    EXPECT_EQ(Query(plugin, camera), expected) << document;
    EXPECT_EQ(TestLogin(plugin, camera), CError::Success()) << document;
  }
}

TEST(Identification, TheFamilyIsTheModelListsFirst) {
  // First means first in the file, not in the alphabet: Zebra wins over Ant. Its name is cut to 16
  // characters, so "Zebra cameras of old" ends after "of". Without a QueryFamily, or without a
  // Family around it, nothing is identified.
  const std::string xpath = "<QueryFamily><Xpath>//model</Xpath></QueryFamily>";
  const std::pair<std::string, std::string> cases[] = {
      {"<Family name='Zebra cameras of old'>" + xpath + "</Family><Family name='Ant'/>",
       "Zebra cameras of 02:cb:00:00:00:01"},
      {"<Family name='Ant'/>", "none"},
      {xpath, "none"},
  };
  const CHostedCamera camera;
  const CTempDirectory data;
  for (const auto& [content, expected] : cases) {
    data.Write("brisq_model_list.xml", "<ModelList>" + content + "</ModelList>");
    // The list is read when the handler is created, so each case needs a plug-in loaded after the
    // file was written.
    EXPECT_EQ(Query(CLoadedPlugin(data.Path()), camera), expected) << content;
  }
}

TEST(Identification, AHandlerMayBeDeletedWhileOneQueryRunsAndAnotherWaits) {
  CHostedCamera camera;
  camera.Stall();
  const host::CPlugin plugin(PluginPath());
  // The queries write to these until they complete, so they are declared outside the block that
  // ends the handler and the runner.
  COptional<CDeviceId> ids[2];
  std::atomic<int> completions[2] = {};
  {
    host::CWorkRunner runner;
    auto handler = plugin.CreateHandler(SourcePath("data"), runner);
    for (const int i : {0, 1}) {
      handler->queryDevice(camera.Address().c_str(), camera.record.authentication, ids[i],
                           [&completions, i](const CError&) { ++completions[i]; });
    }
    // One request at the camera means that the first query is under way and held up by the stall.
    ASSERT_TRUE(camera.Http().WaitForRequests(1));

    std::atomic<bool> deleting = false;
    // The camera answers only once the deletion is about to start. Recovering it earlier could let
    // both queries finish first, and the test would prove nothing. The thread joins at the end of
    // the block, before the flag that it reads is gone.
    const std::jthread answering([&] {
      EXPECT_TRUE(Eventually([&] { return deleting.load(); }));
      camera.Recover();
    });
    deleting = true;
    handler.reset();
  }
  // Each callback ran exactly once, the waiting query's too: deletion neither drops a completion
  // nor repeats it.
  EXPECT_EQ(completions[0], 1);
  EXPECT_EQ(completions[1], 1);
  EXPECT_TRUE(ids[0].has_value()) << "the running query still had the handler's model list";
}

}  // namespace
}  // namespace plenvar::test
