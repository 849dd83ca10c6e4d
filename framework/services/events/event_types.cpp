#include "framework/services/events/event_types.h"

#include <istream>
#include <ostream>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/lexical_cast.hpp>

#include "framework/services/text.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

constexpr char kSeparator = '/';

// In the order of the enumeration, from Dry_Contact on.
constexpr const char* kTypeNames[] = {"Dry_Contact",  "Blur_Event",        "Face_Event",
                                      "Motion_Event", "Motion_MetaStream", "Face_MetaStream"};

BrisqEventType TypeNamedBy(const std::string& lowerCaseWord) {
  const auto has = [&](const char* fragment) { return lowerCaseWord.find(fragment) != std::string::npos; };
  if (has("dry")) return Dry_Contact;
  if (has("event")) {
    if (has("blur")) return Blur_Event;
    if (has("face")) return Face_Event;
    if (has("motion")) return Motion_Event;
  } else if (has("meta")) {
    if (has("face")) return Face_MetaStream;
    if (has("motion")) return Motion_MetaStream;
  }
  return No_Event;
}

template <typename T>
T ReadField(std::istream& in) {
  std::string text;
  std::getline(in, text, kSeparator);
  return boost::lexical_cast<T>(text);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const BrisqEventType& type) {
  if (type >= Dry_Contact && type <= Face_MetaStream) return out << kTypeNames[type - Dry_Contact];
  out.clear(std::ios::failbit);
  return out;
}

std::istream& operator>>(std::istream& in, BrisqEventType& type) {
  std::string word;
  in >> word;
  const BrisqEventType named = TypeNamedBy(boost::to_lower_copy(word));
  if (named == No_Event) {
    in.setstate(std::ios::failbit);
  } else {
    type = named;
  }
  return in;
}

boost::optional<SEventStreamId> SEventStreamId::FromString(const std::string& text) {
  constexpr std::size_t kFieldCount = 3;
  const std::vector<std::string> fields = Split(text, kSeparator);
  if (fields.size() != kFieldCount) return boost::none;
  try {
    return SEventStreamId(boost::lexical_cast<int>(fields[0]), boost::lexical_cast<BrisqEventType>(fields[1]),
                          boost::lexical_cast<int>(fields[2]));
  } catch (const std::exception&) {
    return boost::none;
  }
}

std::string SEventStreamId::toString() const {
  return std::to_string(camera) + kSeparator + ToText(type) + kSeparator + std::to_string(index);
}

std::ostream& operator<<(std::ostream& out, const SEventStreamId& id) { return out << id.toString(); }

std::istream& operator>>(std::istream& in, SEventStreamId& id) {
  try {
    id.camera = ReadField<int>(in);
    id.type = ReadField<BrisqEventType>(in);
    in >> id.index;
  } catch (const std::exception&) {
    in.setstate(std::ios::failbit);
  }
  return in;
}

}  // namespace plenvar::brisq_utility::v1_0
