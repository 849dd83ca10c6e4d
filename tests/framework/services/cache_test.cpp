#include <future>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "framework/services/property_cache.h"
#include "framework/services/property_ids.h"
#include "framework/services/timed_cache.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using namespace handler_impl;
using namespace std::chrono_literals;

using TextCache = CTimedCache<std::string, std::string, int>;

// Each fetch answers with the key and a running number, so an answer tells whether it came from the cache.
class TimedCache : public testing::Test {
 protected:
  static constexpr size_t kCapacity = 3;

  // Reads one-letter keys, and returns those that had to be fetched.
  std::string Fetched(const std::string& keys) {
    std::string fetched;
    for (const char key : keys) {
      const int before = m_fetches;
      m_cache[{key}];
      if (m_fetches != before) fetched += key;
    }
    return fetched;
  }

  int m_fetches = 0;
  TextCache::TimePoint m_now;
  const TextCache::Fetch m_fetch = [this](const std::string& key) { return key + std::to_string(++m_fetches); };
  TextCache m_cache{m_fetch, kCacheExpiryMs, kCapacity, [this] { return m_now; }};
};

TEST_F(TimedCache, ServesAValueForThirtySecondsFromItsFetch) {
  EXPECT_EQ(m_cache["a"], "a1");
  m_now += 30s - 1us;
  EXPECT_EQ(m_cache["a"], "a1");
  m_now += 1us;
  EXPECT_EQ(m_cache["a"], "a2");
  m_now -= 1h;
  EXPECT_EQ(m_cache["a"], "a2");
}

TEST_F(TimedCache, EvictsOnlyTheLeastRecentlyUsed) {
  EXPECT_EQ(Fetched("abcad"), "abcd");
  m_cache.SetValue("c", "stored");
  EXPECT_EQ(Fetched("adc"), "");
  EXPECT_EQ(m_cache["c"], "stored");
  EXPECT_EQ(Fetched("bdca"), "ba");
}

TEST_F(TimedCache, LetsAKeyHaveItsOwnExpiryAndFetch) {
  m_cache.SetKeyProp("a", {1000, boost::none, {}});
  m_cache.SetKeyProp("c", {boost::none, boost::none, [](const std::string&) { return "own"; }});
  EXPECT_EQ(Fetched("ab"), "ab");
  m_now += 1s;
  EXPECT_EQ(Fetched("ab"), "a");
  EXPECT_EQ(m_cache["c"], "own");
}

TEST_F(TimedCache, StoresNothingWithoutADefaultExpiry) {
  TextCache cache(m_fetch, 0);
  cache.SetKeyProp("a", {1000, boost::none, {}});
  EXPECT_EQ(cache["a"], "a1");
  EXPECT_EQ(cache["a"], "a2");
}

TEST_F(TimedCache, DropsAGroupOrEverythingAndKeepsTheGroups) {
  for (const auto& [key, group] : {std::pair("a", 7), {"b", 4}, {"never read", 7}}) {
    m_cache.SetKeyProp(key, {boost::none, group, {}});
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Fetched("abc"), "abc");
    m_cache.EraseGroup(0);
    EXPECT_EQ(Fetched("abc"), "");
    m_cache.EraseGroup(7);
    EXPECT_EQ(Fetched("abc"), "a");
    m_cache.EraseAll();
  }
}

TEST_F(TimedCache, TurnsAFailedFetchIntoAResultAndStoresNothing) {
  const CError refused(kBadAuthentication, kFromDevice, "refused");
  const std::pair<std::exception_ptr, CError> cases[] = {
      {std::make_exception_ptr(refused), refused},
      {std::make_exception_ptr(std::runtime_error("broken")), {kFailed, kFromUnspecified, "broken"}},
      {std::make_exception_ptr(1), {kFailed, kFromUnspecified, "Unknown exception"}},
  };
  std::string value = "untouched";
  for (const auto& failure : cases) {
    const auto fail = [&](const std::string&) -> std::string { std::rethrow_exception(failure.first); };
    m_cache.SetKeyProp("a", {boost::none, boost::none, fail});
    EXPECT_EQ(m_cache.GetValue("a", value), failure.second);
    EXPECT_EQ(value, "untouched");
  }
  m_cache.SetKeyProp("a", {});
  EXPECT_EQ(m_cache.GetValue("a", value), CError::Success());
  EXPECT_EQ(value, "a1");
}

TEST_F(TimedCache, ServesOtherThreadsDuringAFetch) {
  std::future<std::string> other;
  const auto slowFetch = [&](const std::string&) {
    other = std::async(std::launch::async, [this] { return m_cache["b"]; });
    return other.wait_for(kPatience) == std::future_status::ready ? "served" : "blocked";
  };
  m_cache.SetKeyProp("a", {boost::none, boost::none, slowFetch});
  EXPECT_EQ(m_cache["a"], "served");
}

class PropertyCache : public testing::Test {
 protected:
  bool Fetches(const CProperty& property) {
    m_fetched = false;
    EXPECT_EQ(m_cache[property].getError(), m_outcome);
    return m_fetched;
  }

  bool m_fetched = false;
  CError m_outcome = CError::Success();
  CPvapiCache m_cache{[this](const CProperty& property) {
                        m_fetched = true;
                        return CPropertyResponse(CValueProperty(property), m_outcome);
                      },
                      [] { return CPvapiCache::TimePoint(); }};
};

TEST_F(PropertyCache, NeverHoldsWhatChangesByItself) {
  using namespace brisq_handler_base;
  for (const PropertyTableEntry& entry : kPropertyTable) {
    const bool changing = entry.id == InterfaceConnection || (entry.id >= PtzProperties && entry.id <= PtzBusAddress) ||
                          entry.group == PropertyGroup::DryContact || entry.group == PropertyGroup::RelayOutput ||
                          entry.id == RelayOutputPulse;
    EXPECT_TRUE(Fetches(CProperty(entry.name)));
    EXPECT_EQ(Fetches(CProperty(entry.name)), changing) << entry.name;
  }
}

TEST_F(PropertyCache, HoldsOnlySuccessesAndKeepsParametersApart) {
  const CProperty first("VpaHue", {{"camera", "0"}});
  m_outcome = {kAccessFailure, kFromDevice, "offline"};
  EXPECT_TRUE(Fetches(first));
  m_outcome = CError::Success();
  EXPECT_TRUE(Fetches(first));
  EXPECT_TRUE(Fetches(CProperty("VpaHue", {{"camera", "1"}})));
  EXPECT_FALSE(Fetches(first));
  m_cache.Clear();
  EXPECT_TRUE(Fetches(first));
}

}  // namespace
}  // namespace plenvar::test
