#pragma once

#include <mutex>
#include <utility>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace plenvar::brisq_utility::inline v1_0 {

class CBrisqEventConnection;
class CBrisqEventService;
struct SBrisqEventConnectionOption;

// A function that any thread may replace while another calls it. Calling an empty one throws boost::bad_function_call.
template <typename Signature>
class CReplaceable {
 public:
  explicit CReplaceable(boost::function<Signature> function) : m_function(std::move(function)) {}

  CReplaceable& operator=(boost::function<Signature> function) {
    const std::lock_guard lock(m_mutex);
    m_function.swap(function);
    return *this;
  }

  template <typename... Arguments>
  auto operator()(const Arguments&... arguments) const {
    return Current()(arguments...);
  }

 private:
  boost::function<Signature> Current() const {
    const std::lock_guard lock(m_mutex);
    return m_function;
  }

  mutable std::mutex m_mutex;
  boost::function<Signature> m_function;
};

// Lets a vendor library put its own classes in place of the framework's, for the whole process. What has already been
// made stays as it is.
class CBrisqEventObjFactory {
 public:
  using CreateConnection = boost::shared_ptr<CBrisqEventConnection>(const boost::shared_ptr<CBrisqEventService>&,
                                                                    const SBrisqEventConnectionOption&);
  using CreateService = boost::shared_ptr<CBrisqEventService>();

  static CReplaceable<CreateConnection> createC;
  static CReplaceable<CreateService> createS;
};

}  // namespace plenvar::brisq_utility::v1_0
