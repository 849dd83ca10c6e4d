#include "platform/handlerimpl/stream_ids.h"

#include <sstream>

#include "platform/handlerapi/property.h"

namespace plenvar::handler_impl {
namespace {

// Reads a whole text of fields that are separated by "/".
template <typename... Fields>
bool ReadFields(const std::string& text, Fields&... fields) {
  std::istringstream in(text);
  const auto readField = [&in]<typename Field>(Field& field) {
    std::string part;
    std::getline(in, part, '/');
    field = device_handler::ConvertPropValue<Field>(part);
  };
  try {
    (readField(fields), ...);
  } catch (const device_handler::CTypeError&) {
    return false;
  }
  return in.eof();
}

template <typename Codec>
std::string InputAndCodec(int input, Codec codec) {
  std::ostringstream text;
  text << std::to_string(input) << '/' << codec;
  return text.str();
}

}  // namespace

boost::optional<SVideoStreamId> SVideoStreamId::FromString(const std::string& text) {
  SVideoStreamId id{};
  if (!ReadFields(text, id.input, id.codec, id.stream)) return boost::none;
  return id;
}

std::string SVideoStreamId::toString() const { return InputAndCodec(input, codec) + '/' + std::to_string(stream); }

boost::optional<SAudioStreamId> SAudioStreamId::FromString(const std::string& text) {
  SAudioStreamId id{};
  if (!ReadFields(text, id.input, id.codec)) return boost::none;
  return id;
}

std::string SAudioStreamId::toString() const { return InputAndCodec(input, codec); }

}  // namespace plenvar::handler_impl
