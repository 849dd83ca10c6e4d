#pragma once

#include <compare>
#include <string>

#include <boost/optional.hpp>

#include "platform/handlerimpl/codecs.h"

namespace plenvar::handler_impl {

// As text: input/codec/stream, such as "0/h264/1".
struct SVideoStreamId {
  int input;
  VideoCodec codec;
  int stream;

  static boost::optional<SVideoStreamId> FromString(const std::string& text);
  std::string toString() const;

  friend auto operator<=>(const SVideoStreamId&, const SVideoStreamId&) = default;  // NOLINT(modernize-use-nullptr)
};

// As text: input/codec, such as "0/g711u".
struct SAudioStreamId {
  int input;
  AudioCodec codec;

  static boost::optional<SAudioStreamId> FromString(const std::string& text);
  std::string toString() const;

  friend auto operator<=>(const SAudioStreamId&, const SAudioStreamId&) = default;  // NOLINT(modernize-use-nullptr)
};

}  // namespace plenvar::handler_impl
