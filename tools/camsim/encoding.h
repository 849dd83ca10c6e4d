#pragma once

#include <string>

#include <boost/optional.hpp>

#include "tools/camsim/documents.h"

namespace plenvar::camsim {

// The name of an encoder whose timestamps are unusable: with Debian 12's libraries, avenc_mpeg4 stamps every frame
// 2^63.
inline constexpr char kUntimedEncoder[] = "untimed";

// How one medium of a streaming channel is made, in the words of gst_parse_launch.
struct SEncoding {
  std::string source;     // a live test signal with its encoder
  std::string payloader;  // for RTP
  std::string partType;   // for multipart HTTP; empty when the codec isn't offered there
};

// Both follow the channel's present settings, and are empty when it is missing, switched off or set to nonsense.
boost::optional<SEncoding> VideoEncoding(const CDocuments& documents, int channel);
boost::optional<SEncoding> AudioEncoding(const CDocuments& documents, int channel);

}  // namespace plenvar::camsim
