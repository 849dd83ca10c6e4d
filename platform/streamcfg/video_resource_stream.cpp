/*
 * Converts one stream's settings between an object and its markup. Reading and writing both go
 * through ForEachSetting, so element names and their order are stated in one place. Reading begins
 * with nothing set, makes passes over the markup until it is used up, and gives out an object only
 * when the three mandatory settings were found.
 */
#include "platform/streamcfg/video_resource_stream.h"

#include <string_view>
#include <utility>

#include <boost/make_shared.hpp>

#include "platform/streamcfg/xml_text.h"

namespace plenvar::streamconfig {
namespace {

constexpr char kRoot[] = "VideoResourceStream";

// Takes the setting's element off the front of `markup`, provided that it is valid and not a repeat.
template <typename T>
void TakeSetting(std::string_view& markup, const char* name, boost::optional<T>& setting) {
  // Works on a copy, so that a refused element leaves `markup` as it was and the caller can see
  // that nothing was taken.
  std::string_view rest = markup;
  const auto inside = xml_text::TakeElement(rest, name);
  T value{};
  if (setting || !inside || !xml_text::ReadValue(*inside, value)) return;
  setting = std::move(value);
  markup = rest;
}

}  // namespace

CVideoResourceStream::CVideoResourceStream(std::string codec, std::string resolution, int frameRate,
                                           boost::optional<int> quality, boost::optional<std::string> bitRateControl,
                                           boost::optional<int> bitRate, boost::optional<int> maxBitRate,
                                           boost::optional<std::string> profile, boost::optional<int> keyFrameInterval)
    : m_codec(std::move(codec)),
      m_resolution(std::move(resolution)),
      m_frameRate(frameRate),
      m_quality(quality),
      m_bitRateControl(std::move(bitRateControl)),
      m_bitRate(bitRate),
      m_maxBitRate(maxBitRate),
      m_profile(std::move(profile)),
      m_keyFrameInterval(keyFrameInterval) {}

template <typename Self, typename Visit>
void CVideoResourceStream::ForEachSetting(Self& self, Visit visit) {
  visit("Codec", self.m_codec);
  visit("Resolution", self.m_resolution);
  visit("FrameRate", self.m_frameRate);
  visit("Quality", self.m_quality);
  visit("BitRateControl", self.m_bitRateControl);
  visit("BitRate", self.m_bitRate);
  visit("MaxBitRate", self.m_maxBitRate);
  visit("Profile", self.m_profile);
  visit("KeyFrameInterval", self.m_keyFrameInterval);
}

boost::shared_ptr<CVideoResourceStream> CVideoResourceStream::getVideoResourceStream(const std::string& text) {
  std::string_view rest = text;
  auto markup = xml_text::TakeElement(rest, kRoot);
  if (!markup || !rest.empty()) return nullptr;

  CVideoResourceStream stream;
  // Each pass offers the front of the markup to every setting in turn. Text in the written order
  // is used up in one pass; Resolution, Codec, FrameRate takes two.
  while (!markup->empty()) {
    const std::size_t unread = markup->size();
    ForEachSetting(stream, [&](const char* name, auto& setting) { TakeSetting(*markup, name, setting); });
    // An unknown, repeated or malformed element at the front is never taken, and without this
    // check the loop would not end.
    if (markup->size() == unread) return nullptr;
  }
  // The getters of these three dereference without a check.
  if (!stream.m_codec || !stream.m_resolution || !stream.m_frameRate) return nullptr;
  return boost::make_shared<CVideoResourceStream>(std::move(stream));
}

std::string CVideoResourceStream::getXmlDump() const {
  std::string markup;
  ForEachSetting(*this, [&](const char* name, const auto& setting) { markup += xml_text::Leaf(name, setting); });
  return xml_text::Element(kRoot, markup);
}

}  // namespace plenvar::streamconfig
