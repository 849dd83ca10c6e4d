#include "framework/description/model_list.h"

#include <algorithm>

#include "framework/description/url_readers.h"
#include "framework/description/xml_readers.h"

namespace plenvar::brisq_utility::inline v1_0 {
namespace {

using brisq_camera_base::SBrisqUrl;

// From this version on, a profile's fields are the children of a "CommParam". Versions are compared as plain text.
constexpr char kProfileElementsVersion[] = "1.1.000";

struct SProfileField {
  std::string SBrisqAuthProfile::*member;
  const char* element;
  // Where older files have it.
  const char* oldElement;
  const char* oldAttribute;
};

constexpr SProfileField kProfileFields[] = {
    {&SBrisqAuthProfile::UserName, "UserName", "DefaultAuth", "uid"},
    {&SBrisqAuthProfile::Password, "Password", "DefaultAuth", "passwd"},
    {&SBrisqAuthProfile::Secure, "Secure", "DefaultAuth", "secure"},
    {&SBrisqAuthProfile::HttpPort, "HttpPort", "DefaultAuth", "http_port"},
    {&SBrisqAuthProfile::HttpsPort, "HttpsPort", "DefaultAuth", "https_port"},
    {&SBrisqAuthProfile::HttpAuth, "HttpAuth", "CommParam", "auth_method"},
    {&SBrisqAuthProfile::Cipher, "Cipher", "DefaultAuth", "cipher"},
    {&SBrisqAuthProfile::Delimiters, "Delimiters", "CommParam", "value_delimiters"},
};

std::vector<xmlNode*> Children(xmlNode* parent, std::string_view name) { return ElementsFrom(parent->children, name); }

// Where an element that sets something is repeated, the last one holds. Null when there is none.
xmlNode* LastChild(xmlNode* parent, std::string_view name) {
  const std::vector<xmlNode*> children = Children(parent, name);
  return children.empty() ? nullptr : children.back();
}

SBrisqUrl ReadRequest(xmlNode* parent, std::string_view name) {
  const xmlNode* request = LastChild(parent, name);
  return getXmlCgiVector(request ? request->children : nullptr);
}

template <typename Props>
Props FindOrEmpty(const std::map<std::string, Props>& entries, const std::string& name) {
  const auto entry = entries.find(name);
  return entry == entries.end() ? Props() : entry->second;
}

}  // namespace

const SBrisqAuthProfile& SBrisqAuth::ProfileOf(const std::string& family) const {
  const auto own = familyProfiles.find(family);
  return own == familyProfiles.end() ? defaultProfile : own->second;
}

std::string getBrisqModelListFileName(const std::string& directory) { return directory + "/brisq_model_list.xml"; }

CBrisqModelList::CBrisqModelList(const std::string& directory) : m_path(getBrisqModelListFileName(directory)) {}

bool CBrisqModelList::initialize() {
  RunPass(!m_families.empty(), &CBrisqModelList::ReadFamilies);
  RunPass(!m_models.empty(), &CBrisqModelList::ReadModels);
  RunPass(!m_oems.empty(), &CBrisqModelList::ReadOems);
  return RunPass(!m_authTest.auth.familyProfiles.empty(), &CBrisqModelList::ReadAuthentication);
}

bool CBrisqModelList::RunPass(bool done, void (CBrisqModelList::*read)(xmlNode* root)) {
  return done || ReadDataFile(m_path, "ModelList", [&](xmlNode* root) { (this->*read)(root); });
}

void CBrisqModelList::ReadFamilies(xmlNode* root) {
  for (xmlNode* family : Children(root, "Family")) {
    const xmlNode* ipChange = LastChild(family, "IpChange");
    const SBrisqFamilyProps props{
        .queryFamily = ReadRequest(family, "QueryFamily"),
        .querySerialNum = ReadRequest(family, "QuerySerialNum"),
        .supportGetIp = getXmlPropertyString(ipChange, "get") == "support",
        .supportSetIp = getXmlPropertyString(ipChange, "set") == "support",
        .oemHandler = getXmlPropertyString(LastChild(family, "HandlerProperty"), "IsOemHandler") == "yes",
    };
    m_families.emplace(getXmlPropertyString(family, "name"), props);
  }
}

void CBrisqModelList::ReadModels(xmlNode* root) {
  for (xmlNode* family : Children(root, "Family")) {
    for (xmlNode* oem : Children(family, "OEM")) {
      for (const xmlNode* model : Children(oem, "Model")) {
        const SBrisqModelProps props{
            .family = getXmlPropertyString(family, "name"),
            .oemShortName = getXmlPropertyString(oem, "short_name"),
            .oemFullName = getXmlPropertyString(oem, "full_name"),
            .type = getXmlPropertyString(model, "type"),
            .profile = getXmlPropertyString(model, "profile"),
        };
        m_models.emplace(getXmlPropertyString(model, "name"), props);
      }
    }
  }
}

void CBrisqModelList::ReadOems(xmlNode* root) {
  for (xmlNode* family : Children(root, "Family")) {
    for (const xmlNode* oem : Children(family, "OEM")) {
      m_oems.emplace(getXmlPropertyString(oem, "short_name"), getXmlPropertyString(oem, "full_name"));
    }
  }
}

void CBrisqModelList::ReadAuthentication(xmlNode* root) {
  const bool hasProfileElements = getXmlPropertyString(root, "version") >= kProfileElementsVersion;
  ReadDefaultProfile(root, hasProfileElements);
  m_authTest.testUrl = ReadRequest(root, "TestAuth");
  if (hasProfileElements) ReadFamilyProfiles(root);
}

void CBrisqModelList::ReadDefaultProfile(xmlNode* root, bool hasProfileElements) {
  SBrisqAuthProfile& profile = m_authTest.auth.defaultProfile;
  if (hasProfileElements) {
    // The element that names a user inherits from those before it.
    profile = {};
    for (xmlNode* element : Children(root, "CommParam")) {
      if (loadFamilyAuthProfile(element->children, profile)) return;
    }
  }
  for (const SProfileField& field : kProfileFields) {
    profile.*field.member = getXmlPropertyString(LastChild(root, field.oldElement), field.oldAttribute);
  }
}

void CBrisqModelList::ReadFamilyProfiles(xmlNode* root) {
  for (xmlNode* family : Children(root, "Family")) {
    for (xmlNode* element : Children(family, "CommParam")) {
      SBrisqAuthProfile profile;
      if (loadFamilyAuthProfile(element->children, profile)) {
        m_authTest.auth.familyProfiles[getXmlPropertyString(family, "name")] = profile;
        break;
      }
    }
  }
}

bool CBrisqModelList::loadFamilyAuthProfile(xmlNode* first, SBrisqAuthProfile& profile) {
  for (const SProfileField& field : kProfileFields) {
    for (const xmlNode* element : ElementsFrom(first, field.element)) {
      profile.*field.member = getXmlContentString(element);
    }
  }
  return !ElementsFrom(first, "UserName").empty() && !profile.UserName.empty();
}

std::vector<CBrisqModelList::FamilyName> CBrisqModelList::getSupportedFamilies() const {
  std::vector<FamilyName> names;
  for (const auto& [name, props] : m_families) {
    FamilyName padded{};
    name.copy(padded.data(), padded.size());
    names.push_back(padded);
  }
  return names;
}

std::map<std::string, device_handler::COemInfo> CBrisqModelList::getSupportedOems() const {
  std::map<std::string, device_handler::COemInfo> oems;
  for (const auto& [shortName, fullName] : m_oems) {
    oems[shortName] = {shortName, fullName};
  }
  return oems;
}

std::vector<CBrisqModelList::ModelEntry> CBrisqModelList::getBrisqModelList() const {
  std::vector<ModelEntry> entries;
  entries.reserve(m_models.size());
  for (const auto& [name, props] : m_models) {
    entries.push_back({props.oemShortName, {name, props.type}});
  }
  return entries;
}

std::string CBrisqModelList::getModelProfileName(const std::string& model) const {
  return FindOrEmpty(m_models, model).profile;
}

std::string CBrisqModelList::getModelDeviceType(const std::string& model) const {
  return FindOrEmpty(m_models, model).type;
}

std::string CBrisqModelList::getModelFamiyName(const std::string& model) const {
  return FindOrEmpty(m_models, model).family;
}

std::string CBrisqModelList::getModelOemShortName(const std::string& model) const {
  return FindOrEmpty(m_models, model).oemShortName;
}

std::pair<SBrisqUrl, SBrisqUrl> CBrisqModelList::getQueryDevice(const std::string& family) const {
  const SBrisqFamilyProps props = FindOrEmpty(m_families, family);
  return {props.queryFamily, props.querySerialNum};
}

bool CBrisqModelList::isSupportGetIp(const std::string& family) const {
  return FindOrEmpty(m_families, family).supportGetIp;
}

bool CBrisqModelList::isSupportSetIp(const std::string& family) const {
  return FindOrEmpty(m_families, family).supportSetIp;
}

bool CBrisqModelList::isSupportGetIp() const { return AnyFamily(&SBrisqFamilyProps::supportGetIp); }

bool CBrisqModelList::isSupportSetIp() const { return AnyFamily(&SBrisqFamilyProps::supportSetIp); }

bool CBrisqModelList::isOemHandler() const { return AnyFamily(&SBrisqFamilyProps::oemHandler); }

bool CBrisqModelList::AnyFamily(bool SBrisqFamilyProps::*flag) const {
  return std::any_of(m_families.begin(), m_families.end(), [&](const auto& family) { return family.second.*flag; });
}

}  // namespace plenvar::brisq_utility::v1_0
