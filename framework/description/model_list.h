#pragma once

// The model list: the families, brands and models that a handler supports, and how it identifies a device and logs in
// to it. The handler initialises it and then shares it with its controllers and cameras; from then on it is only read,
// from any thread. docs/data-files.md describes the file.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/array.hpp>
#include <libxml/tree.h>

#include "framework/services/auth_profile.h"
#include "framework/services/brisq_url.h"
#include "platform/handlerapi/device_info.h"

namespace plenvar::brisq_utility::inline v1_0 {

// The entry that stands for every model which the list doesn't name.
inline constexpr char kGenericModel[] = "--Generic";

// What a model's "type" means.
inline device_handler::DeviceClass DeviceClassOf(const std::string& type) {
  return type == "encoder" ? device_handler::DeviceClass_Encoder : device_handler::DeviceClass_Camera;
}

struct SBrisqAuth {
  SBrisqAuthProfile defaultProfile;
  std::map<std::string, SBrisqAuthProfile> familyProfiles;

  // The family's own profile, or else the default one.
  const SBrisqAuthProfile& ProfileOf(const std::string& family) const;
};

struct SBrisqAuthTest {
  SBrisqAuth auth;
  brisq_camera_base::SBrisqUrl testUrl;
};

struct SBrisqFamilyProps {
  brisq_camera_base::SBrisqUrl queryFamily;  // reads a device's model name
  brisq_camera_base::SBrisqUrl querySerialNum;
  bool supportGetIp = false;
  bool supportSetIp = false;
  bool oemHandler = false;
};

struct SBrisqModelProps {
  std::string family;
  std::string oemShortName;
  std::string oemFullName;
  std::string type;
  std::string profile;  // a file name in the data directory
};

std::string getBrisqModelListFileName(const std::string& directory);

class CBrisqModelList {
 public:
  // Padded with NULs. A name that fills it has no terminator, and a longer one is cut.
  using FamilyName = boost::array<char, 16>;
  // (OEM short name, (model name, device type))
  using ModelEntry = std::pair<std::string, std::pair<std::string, std::string>>;

  explicit CBrisqModelList(const std::string& directory);
  CBrisqModelList(const CBrisqModelList&) = delete;
  CBrisqModelList& operator=(const CBrisqModelList&) = delete;
  virtual ~CBrisqModelList() = default;

  // Reads what it doesn't hold yet. A file that can't be used is reported on standard error, and leaves every answer
  // empty.
  bool initialize();

  // In ascending order of family, OEM and model name.
  std::vector<FamilyName> getSupportedFamilies() const;
  std::map<std::string, device_handler::COemInfo> getSupportedOems() const;
  std::vector<ModelEntry> getBrisqModelList() const;

  // Empty for a model that is not listed.
  std::string getModelProfileName(const std::string& model) const;
  std::string getModelDeviceType(const std::string& model) const;
  std::string getModelFamiyName(const std::string& model) const;
  std::string getModelOemShortName(const std::string& model) const;

  // The requests for a device's model name and for its serial number. Empty for a family that is not listed.
  std::pair<brisq_camera_base::SBrisqUrl, brisq_camera_base::SBrisqUrl> getQueryDevice(const std::string& family) const;
  bool isSupportGetIp(const std::string& family) const;
  bool isSupportSetIp(const std::string& family) const;

  // True when it holds for any family.
  bool isSupportGetIp() const;
  bool isSupportSetIp() const;
  bool isOemHandler() const;

  SBrisqAuth getDefaultAuthentication() const { return m_authTest.auth; }
  brisq_camera_base::SBrisqUrl getTestAuthentication() const { return m_authTest.testUrl; }

 private:
  // Reads the children of a "CommParam" over what `profile` holds. True when they name a user.
  static bool loadFamilyAuthProfile(xmlNode* first, SBrisqAuthProfile& profile);

  bool RunPass(bool done, void (CBrisqModelList::*read)(xmlNode* root));
  void ReadFamilies(xmlNode* root);
  void ReadModels(xmlNode* root);
  void ReadOems(xmlNode* root);
  void ReadAuthentication(xmlNode* root);
  void ReadDefaultProfile(xmlNode* root, bool hasProfileElements);
  void ReadFamilyProfiles(xmlNode* root);
  bool AnyFamily(bool SBrisqFamilyProps::*flag) const;

  std::string m_path;
  SBrisqAuthTest m_authTest;
  std::map<std::string, std::string> m_oems;  // short name to full name
  std::map<std::string, SBrisqFamilyProps> m_families;
  std::map<std::string, SBrisqModelProps> m_models;
};

}  // namespace plenvar::brisq_utility::v1_0
