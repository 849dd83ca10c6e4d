#include <gtest/gtest.h>

#include "framework/services/brisq_url.h"
#include "framework/services/url_text.h"

namespace plenvar::test {
namespace {

using namespace brisq_utility;
using brisq_camera_base::SBrisqUrl;

TEST(UrlText, ForcesThePortIntoTheAuthorityAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://cam", "http://cam:8080"},
      {"http://cam:81/a:b", "http://cam:8080/a:b"},
      {"http://me:pw@cam/a", "http://me:pw@cam:8080/a"},
      {"http://me:p@w@cam:81", "http://me:p@w@cam:8080"},
      {"http://cam/a@b:c/d", "http://cam:8080/a@b:c/d"},
      {"http://cam?to=a@b", "http://cam:8080?to=a@b"},
      {"http://[fe80::1]/a", "http://[fe80::1]:8080/a"},
      {"http://me:pw@[fe80::1]:81/a", "http://me:pw@[fe80::1]:8080/a"},
      {"cam/a", "cam/a"},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(ForcePort(url, 8080), expected);
  }
}

TEST(UrlText, HidesAllOfTheCredentialsAndNothingElse) {
  for (const std::string password :
       {"pw", "", "p@w", "p:w", "p/w", "/pw", "p?w", "#pw", "a@b:c/d#e%20", "a]/b", "[a?b", "x]:1#"}) {
    for (const std::string host : {"cam:554", "[fe80::1]"}) {
      EXPECT_EQ(HideCredentials("rtsp://me:" + password + "@" + host + "/a"), "rtsp://" + host + "/a") << password;
      EXPECT_EQ(HideCredentials("rtsp://me:" + PercentEncode(password) + "@" + host + "/a@b"),
                "rtsp://" + host + "/a@b");
    }
  }
  for (const char* url : {"http://cam/a@b", "http://cam:81?to=a@b", "http://[fe80::1]/a@b", "http://", ""}) {
    EXPECT_EQ(HideCredentials(url), url);
  }
}

TEST(UrlText, EncodesAllButUnreservedCharacters) {
  EXPECT_EQ(PercentEncode("aZ9-._~ @:/%\xc3\xa9"), "aZ9-._~%20%40%3A%2F%25%C3%A9");
}

TEST(RequestDescription, RendersAsAnUnescapedHttpUrl) {
  const std::pair<SBrisqUrl, const char*> cases[] = {
      {{"rtsp", "", "a", {}, {"key"}}, "http://cam/a"},
      {{"", "81", "/a", {{"action", ""}, {"id", "7 8"}, {"id", "9"}}, {}}, "http://cam:81/a?action&id=7 8&id=9"},
      {{"", "81", "", {{"id", "7"}}, {}}, ""},
  };
  for (const auto& [request, expected] : cases) {
    EXPECT_EQ(request.ToString("cam"), expected);
  }
}

}  // namespace
}  // namespace plenvar::test
