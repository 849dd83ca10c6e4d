#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <utility>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "platform/handlerapi/error.h"

namespace plenvar::handler_impl {

inline constexpr std::int64_t kCacheExpiryMs = 30000;
inline constexpr std::size_t kCacheCapacity = 512;

// Keeps fetched values for a while, and evicts the least recently used when it is full. Safe on any thread. The fetch
// runs without the lock, so two threads that miss the same key both fetch it.
template <typename Key, typename Value, typename Group>
class CTimedCache : private boost::noncopyable {
 public:
  using Fetch = boost::function<Value(const Key&)>;
  using TimePoint = std::chrono::system_clock::time_point;
  using Clock = boost::function<TimePoint()>;

  // What is special about one key.
  struct SKeyProp {
    boost::optional<long> expiry;  // in milliseconds
    boost::optional<Group> group;
    Fetch fetch;
  };

  // With an expiry of 0 or less nothing is cached.
  explicit CTimedCache(Fetch fetch, std::int64_t expiryMs = kCacheExpiryMs, std::size_t capacity = kCacheCapacity,
                       Clock clock = std::chrono::system_clock::now)
      : m_fetch(std::move(fetch)), m_expiryMs(expiryMs), m_capacity(capacity), m_clock(std::move(clock)) {}
  virtual ~CTimedCache() = default;

  // The cached value while it is fresh, else a fetched one. What the fetch throws passes through.
  virtual Value operator[](const Key& key) {
    if (m_expiryMs <= 0) return FetchValue(key);
    if (auto fresh = FindFresh(key)) return std::move(*fresh);
    Value value = FetchValue(key);
    SetValue(key, value);
    return value;
  }

  virtual void SetValue(const Key& key, const Value& value) {
    const boost::lock_guard lock(m_mutex);
    Erase(key);
    if (m_capacity == 0) return;
    if (m_values.size() >= m_capacity) Erase(m_recency.front());
    std::list<Key> node{key};  // spliced in last, so that a failed allocation leaves list and map in step
    m_values.emplace(key, SCacheValue{value, m_clock(), node.begin()});
    m_recency.splice(m_recency.end(), node);
  }

  // `operator[]` with a result in place of an exception. A failure leaves `value` as it was.
  device_handler::CError GetValue(const Key& key, Value& value) {
    using namespace device_handler;
    try {
      value = (*this)[key];
      return CError::Success();
    } catch (const CError& error) {
      return error;
    } catch (const std::exception& error) {
      return {kFailed, kFromUnspecified, error.what()};
    } catch (...) {
      return {kFailed, kFromUnspecified, "Unknown exception"};
    }
  }

  SKeyProp GetKeyProp(const Key& key) const {
    const boost::lock_guard lock(m_mutex);
    const auto found = m_keyProps.find(key);
    return found == m_keyProps.end() ? SKeyProp() : found->second;
  }

  void SetKeyProp(const Key& key, const SKeyProp& properties) {
    const boost::lock_guard lock(m_mutex);
    m_keyProps[key] = properties;
  }

  // These four drop values; the keys' properties stay.
  void Erase(const Key& key) {
    const boost::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    if (found == m_values.end()) return;
    m_recency.erase(found->second.recency);
    m_values.erase(found);
  }

  void EraseGroup(const Group& group) {
    const boost::lock_guard lock(m_mutex);
    for (const auto& [key, properties] : m_keyProps) {
      if (properties.group == group) Erase(key);
    }
  }

  void EraseAll() {
    const boost::lock_guard lock(m_mutex);
    m_values.clear();
    m_recency.clear();
  }

  void Clear() { EraseAll(); }

 protected:
  Value FetchValue(const Key& key) const {
    const Fetch own = GetKeyProp(key).fetch;
    return own ? own(key) : m_fetch(key);
  }

  mutable boost::recursive_mutex m_mutex;

 private:
  struct SCacheValue {
    Value value;
    TimePoint storedAt;
    typename std::list<Key>::iterator recency;
  };

  boost::optional<Value> FindFresh(const Key& key) {
    const boost::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    if (found == m_values.end()) return boost::none;

    m_recency.splice(m_recency.end(), m_recency, found->second.recency);
    const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - found->second.storedAt);
    if (age.count() >= GetKeyProp(key).expiry.value_or(m_expiryMs)) return boost::none;
    return found->second.value;
  }

  const Fetch m_fetch;
  const std::int64_t m_expiryMs;
  const std::size_t m_capacity;
  const Clock m_clock;

  std::map<Key, SCacheValue> m_values;
  std::map<Key, SKeyProp> m_keyProps;
  std::list<Key> m_recency;  // one node for each value, least recently used first
};

}  // namespace plenvar::handler_impl
