#pragma once

// The kinds of event that a camera reports, and the key of one source of them.

#include <compare>
#include <iosfwd>
#include <string>

#include <boost/optional.hpp>

namespace plenvar::brisq_utility::inline v1_0 {

enum BrisqEventType : int {
  No_Event = 0,
  Dry_Contact = 1,
  Blur_Event = 2,
  Face_Event = 3,
  Motion_Event = 4,
  Motion_MetaStream = 5,
  Face_MetaStream = 6,
};

// Writes the enumerator's name. A value that is no kind fails the stream.
std::ostream& operator<<(std::ostream& out, const BrisqEventType& type);
// Reads one word leniently, by the fragments it contains in any letter case: "FaceMeta" is Face_MetaStream.
std::istream& operator>>(std::istream& in, BrisqEventType& type);

// Dry contacts belong to the device, not to one of its video inputs.
inline constexpr int kDryContactCamera = 0;

// Its text is "0/Dry_Contact/3".
struct SEventStreamId {
  SEventStreamId(int camera, BrisqEventType type, int index) : camera(camera), type(type), index(index) {}

  static boost::optional<SEventStreamId> FromString(const std::string& text);
  std::string toString() const;

  auto operator<=>(const SEventStreamId&) const = default;  // NOLINT(modernize-use-nullptr)

  int camera;
  BrisqEventType type;
  int index;
};

std::ostream& operator<<(std::ostream& out, const SEventStreamId& id);
std::istream& operator>>(std::istream& in, SEventStreamId& id);

}  // namespace plenvar::brisq_utility::v1_0
