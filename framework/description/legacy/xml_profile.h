#pragma once

#include <string>
#include <utility>

#include <libxml/tree.h>

#include "framework/description/legacy/cam_capabilities.h"
#include "framework/services/property_ids.h"

namespace plenvar::brisq_utility::inline v1_0 {

// Reads a whole capability profile into one record, for the library's users: our own cameras query their profile
// through CSimpleCapability. One thread at a time.
class CBrisqXmlProfile {
 public:
  explicit CBrisqXmlProfile(std::string path) : m_path(std::move(path)) {}
  virtual ~CBrisqXmlProfile() = default;

  // Reads the file, unless that has succeeded before; a read after a failure adds to what the failed one left. A file
  // that is no profile is reported on standard error, a bad value in `getErrMsg`.
  virtual bool initXmlProfile();

  // Only the result of `initXmlProfile` says whether it failed. A successful read can leave a text here too: that of a
  // bad value which only ended its group, or the marker "condition".
  std::string getErrMsg() const { return m_errMsg; }
  // After a failure, what was read until then.
  brisq_camera_base::BrisqCamCapabilities getCamCaps() const { return m_caps; }

  // Each takes the first child of its group's element, which may be null. False fails the whole read.
  bool parseUnitProperty(xmlNode* first) { return ParseGroup(Group::Unit, first); }
  bool parseInterfaceProperty(xmlNode* first) { return ParseGroup(Group::Interface, first); }
  bool parseCameraProperty(xmlNode* first) { return ParseGroup(Group::Camera, first); }
  bool parseLensProperty(xmlNode* first) { return ParseGroup(Group::Lens, first); }
  bool parseLensFocusMethods(xmlNode* first) { return ParseGroup(Group::LensFocusMethods, first); }
  bool parseVpaProperty(xmlNode* first) { return ParseGroup(Group::Vpa, first); }
  bool parseVideoCodecProperty(xmlNode* first) { return ParseGroup(Group::VideoCodec, first); }
  bool parseVideoResourceProperty(xmlNode* first) { return ParseGroup(Group::VideoResource, first); }
  bool parseAudioInputProperty(xmlNode* first) { return ParseGroup(Group::AudioInput, first); }
  bool parsePtzProperty(xmlNode* first) { return ParseGroup(Group::Ptz, first); }
  bool parsePtzMethodProperty(xmlNode* first) { return ParseGroup(Group::PtzMethods, first); }
  bool parseVideoEventProperty(xmlNode* first) { return ParseGroup(Group::VideoEvent, first); }
  bool parseVideoAnalyticsProperty(xmlNode* first) { return ParseGroup(Group::VideoAnalytics, first); }
  bool parseDryProperty(xmlNode* first) { return ParseGroup(Group::DryContact, first); }
  bool parseRelayOutputProperty(xmlNode* first) { return ParseGroup(Group::RelayOutput, first); }
  bool parseRelayOutputMethod(xmlNode* first) { return ParseGroup(Group::RelayOutputMethods, first); }
  bool parseOsdProperty(xmlNode* first) { return ParseGroup(Group::Osd, first); }
  bool parseStreams(xmlNode* first);

 private:
  using Group = brisq_handler_base::PropertyGroup;

  bool ParseProfile(xmlNode* first);
  bool ParseGroup(Group group, xmlNode* first);
  void BlameError(const xmlNode* element);

  const std::string m_path;
  bool m_loaded = false;
  std::string m_errMsg;
  brisq_camera_base::BrisqCamCapabilities m_caps;
};

}  // namespace plenvar::brisq_utility::v1_0
