#pragma once

// One video stream's settings as the host reads and writes them. A plain value. Its text holds no white space:
//
//   <VideoResourceStream><Codec>h264</Codec><Resolution>1280x720</Resolution><FrameRate>25</FrameRate>...
//
// Quality, BitRateControl, BitRate, MaxBitRate, Profile and KeyFrameInterval follow in this order, each when it is set.

#include <string>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

namespace plenvar::streamconfig {

class CVideoResourceStream {
 public:
  CVideoResourceStream(std::string codec, std::string resolution, int frameRate, boost::optional<int> quality,
                       boost::optional<std::string> bitRateControl, boost::optional<int> bitRate,
                       boost::optional<int> maxBitRate, boost::optional<std::string> profile,
                       boost::optional<int> keyFrameInterval);

  // Null for a text that is not a configuration. The elements may come in any order.
  static boost::shared_ptr<CVideoResourceStream> getVideoResourceStream(const std::string& text);
  std::string getXmlDump() const;

  const std::string& getCodec() const { return *m_codec; }
  const std::string& getResolution() const { return *m_resolution; }
  int getFrameRate() const { return *m_frameRate; }

  bool isQualitySet() const { return m_quality.has_value(); }
  bool isBitRateControlSet() const { return m_bitRateControl.has_value(); }
  bool isBitRateSet() const { return m_bitRate.has_value(); }
  bool isMaxBitRateSet() const { return m_maxBitRate.has_value(); }
  bool isProfileSet() const { return m_profile.has_value(); }
  bool isKeyFrameIntervalSet() const { return m_keyFrameInterval.has_value(); }

  // Each throws boost::bad_optional_access when its setting is not set.
  int getQuality() const { return m_quality.value(); }
  const std::string& getBitRateControl() const { return m_bitRateControl.value(); }
  int getBitRate() const { return m_bitRate.value(); }
  int getMaxBitRate() const { return m_maxBitRate.value(); }
  const std::string& getProfile() const { return m_profile.value(); }
  int getKeyFrameInterval() const { return m_keyFrameInterval.value(); }

 private:
  CVideoResourceStream() = default;

  // Calls `visit(element name, setting)` for each setting, in the order of the text.
  template <typename Self, typename Visit>
  static void ForEachSetting(Self& self, Visit visit);

  // The first three are unset only while a text is being read.
  boost::optional<std::string> m_codec;
  boost::optional<std::string> m_resolution;
  boost::optional<int> m_frameRate;
  boost::optional<int> m_quality;
  boost::optional<std::string> m_bitRateControl;
  boost::optional<int> m_bitRate;
  boost::optional<int> m_maxBitRate;
  boost::optional<std::string> m_profile;
  boost::optional<int> m_keyFrameInterval;
};

}  // namespace plenvar::streamconfig
