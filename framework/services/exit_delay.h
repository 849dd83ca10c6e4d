#pragma once

#include <boost/shared_ptr.hpp>

namespace plenvar::brisq_utility::inline v1_0 {

// Nobody joins a detached thread, so the process could tear libxml2 and the TLS library down under it. Such a thread
// holds one of these while it works: the process's exit then waits for it, for a few seconds at most.
using ExitDelay = boost::shared_ptr<void>;

// Empty once the process is exiting, and then no work may start. Take the first one before the thread is started.
ExitDelay DelayExit();

}  // namespace plenvar::brisq_utility::v1_0
