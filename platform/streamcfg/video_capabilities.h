#pragma once

// The document that tells the host what a video resource accepts. Plain values. Its text holds no white space:
//
//   <VideoResourceCapabilities><H264><Resolutions><Value>1280x720</Value><Default>1280x720</Default></Resolutions>
//   <BitRates><Min>32</Min><Max>8192</Max><Step>1</Step><Default>8192</Default></BitRates></H264>...
//
// It has an element for each codec (Mjpeg, Mpeg4, H264), and in it one for each setting that has values.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "platform/streamcfg/value_set.h"

namespace plenvar::streamconfig {

// The settings that every codec has.
class CVideoCodecCaps {
 public:
  CVideoCodecCaps(std::vector<std::string> resolutions, CValueSet frameRates, CValueSet qualities);
  virtual ~CVideoCodecCaps() = default;

  void setDefaultResolution(const std::string& resolution) { m_defaultResolution = resolution; }

  // What the codec's element holds.
  virtual std::string getSettingsXml() const;

 private:
  std::vector<std::string> m_resolutions;
  std::string m_defaultResolution;
  CValueSet m_frameRates;
  CValueSet m_qualities;
};

// The settings of a codec with key frames and a bit rate.
class CVideoInterFrameCaps : public CVideoCodecCaps {
 public:
  CVideoInterFrameCaps(std::vector<std::string> resolutions, CValueSet frameRates,
                       std::vector<std::string> bitRateControls, CValueSet bitRates, CValueSet maxBitRates,
                       std::vector<std::string> profiles, CValueSet qualities, CValueSet keyFrameIntervals);

  void setDefaultBitRateControl(const std::string& bitRateControl) { m_defaultBitRateControl = bitRateControl; }
  void setDefaultProfile(const std::string& profile) { m_defaultProfile = profile; }

  std::string getSettingsXml() const override;

 private:
  std::vector<std::string> m_bitRateControls;
  std::string m_defaultBitRateControl;
  CValueSet m_bitRates;
  CValueSet m_maxBitRates;
  std::vector<std::string> m_profiles;
  std::string m_defaultProfile;
  CValueSet m_keyFrameIntervals;
};

class CVideoMjpegCaps : public CVideoCodecCaps {
 public:
  using CVideoCodecCaps::CVideoCodecCaps;
};

class CVideoMpeg4Caps : public CVideoInterFrameCaps {
 public:
  using CVideoInterFrameCaps::CVideoInterFrameCaps;
};

class CVideoH264Caps : public CVideoInterFrameCaps {
 public:
  using CVideoInterFrameCaps::CVideoInterFrameCaps;
};

class CVideoResourceCapabilities {
 public:
  // Null for a codec that the resource doesn't offer.
  CVideoResourceCapabilities(boost::shared_ptr<CVideoMjpegCaps> mjpeg, boost::shared_ptr<CVideoMpeg4Caps> mpeg4,
                             boost::shared_ptr<CVideoH264Caps> h264);

  std::string getXmlDump() const;

 private:
  boost::shared_ptr<CVideoMjpegCaps> m_mjpeg;
  boost::shared_ptr<CVideoMpeg4Caps> m_mpeg4;
  boost::shared_ptr<CVideoH264Caps> m_h264;
};

}  // namespace plenvar::streamconfig
