#pragma once

#include <boost/noncopyable.hpp>

namespace plenvar::brisq_gstcontext::inline v1_0 {

// The proof that GStreamer is initialised and knows the recorder's elements; it is made when the library is loaded.
// GStreamer is never de-initialised: the host shares it, it can't be initialised a second time, and de-initialising
// hangs while any pipeline runs.
class CGstContext : private boost::noncopyable {
 public:
  // From any thread, before the first element is made.
  static CGstContext& Get();

 private:
  CGstContext();
};

}  // namespace plenvar::brisq_gstcontext::v1_0
