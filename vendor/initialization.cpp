#include <utility>

#include <boost/algorithm/string/predicate.hpp>

#include "vendor/talvo_camera.h"

namespace plenvar::talvo_camera {
namespace {

// Streams are numbered 101, 102, 201 and so on. Devices with a single input may leave the hundreds out.
constexpr int kStreamIdsPerInput = 100;
constexpr int kFirstInputId = 1;

// The path of a list, and the given paths below each of its channels.
std::vector<std::string> PathsOf(const SChannelList& list, const CChannelIds& ids,
                                 const std::vector<std::string>& below) {
  std::vector<std::string> paths{list.path};
  for (const int id : ids.All()) {
    paths.push_back(list.Path(id));
    for (const std::string& part : below) {
      paths.push_back(list.Path(id, part));
    }
  }
  return paths;
}

}  // namespace

bool CTalvoCamera::CustomInitialize() { return !TalCustomInitialize(); }

CError CTalvoCamera::TalCustomInitialize() {
  if (CError error = InitDeviceDescription()) return error;
  if (CError error = ReadChannelLists()) return error;
  RegisterCacheGroups();
  if (!IsPtzSupported()) HidePtzProperties();
  return CError::Success();
}

CError CTalvoCamera::InitDeviceDescription() {
  return Guarded([&, operation = __func__] {
    const std::string description = ReadCached(kDeviceInfoPath).Text("//deviceDescription");
    *m_deviceDescription.synchronize() = description;
    LogDebug("%s, m_deviceDescription{%s}", operation, description.c_str());
    if (talIsEncoder()) m_deviceClass = DeviceClass_Encoder;
  });
}

// A device answers with an error status for a kind of channel that it lacks. One that doesn't answer at all has said
// nothing about its channels, and the lists are never read again once bring-up has succeeded: so that attempt fails.
CError CTalvoCamera::ReadChannelLists() {
  const std::pair<SChannelList, CChannelIds*> lists[] = {
      {kVideoInputs, &m_videoInputIds},     {kStreamingChannels, &m_streamingChannelIds},
      {kAudioChannels, &m_audioChannelIds}, {kIoInputs, &m_ioInputIds},
      {kPtzChannels, &m_ptzChannelIds},     {kPtzCtrlChannels, &m_ptzCtrlChannelIds},
      {kImageChannels, &m_imageChannelIds},
  };
  for (const auto& [list, ids] : lists) {
    CError result = CError::Success();
    ids->Assign(NodeSetGetContent(list.path, list.idXpath, &result));
    if (result.getCode() == kAccessFailure) return result;
  }
  return CError::Success();
}

void CTalvoCamera::RegisterCacheGroups() {
  TalSetKeysGroup({"/IO", "/IO/status"}, kIoGroup);
  TalSetKeysGroup(PathsOf(kIoInputs, m_ioInputIds, {"/status"}), kIoGroup);
  TalSetKeysGroup({"/Video/inputs"}, kVideoInputGroup);
  TalSetKeysGroup(PathsOf(kVideoInputs, m_videoInputIds, {}), kVideoInputGroup);
  TalSetKeysGroup(PathsOf(kAudioChannels, m_audioChannelIds, {}), kAudioGroup);
  TalSetKeysGroup(PathsOf(kStreamingChannels, m_streamingChannelIds, {"/capabilities"}), kStreamingGroup);
  TalSetKeysGroup(PathsOf(kImageChannels, m_imageChannelIds,
                          {"/capabilities", "/WDR", "/Color", "/Sharpness", "/powerLineFrequency"}),
                  kImageGroup);
}

void CTalvoCamera::TalSetKeysGroup(const std::vector<std::string>& paths, int group) {
  for (const std::string& path : paths) {
    auto properties = m_resourceCache.GetKeyProp(path);
    properties.group = group;
    m_resourceCache.SetKeyProp(path, properties);
  }
}

// One profile can serve models with and without PTZ. Each camera has its own copy of it.
void CTalvoCamera::HidePtzProperties() {
  for (const EP_PROPERTY_ID list : {PtzProperties, PtzMethods}) {
    FindCapability(list).RemoveSupportedProperty("");
  }
}

std::vector<int> CTalvoCamera::TalGetAssociateStreamIds(int camera) const {
  const int input = m_videoInputIds.At(camera);
  std::vector<int> streams = m_streamingChannelIds.All();
  std::erase_if(streams, [input](int stream) {
    return stream / kStreamIdsPerInput != input && !(stream < kStreamIdsPerInput && input == kFirstInputId);
  });
  return streams;
}

bool CTalvoCamera::talIsIPCamera() { return talIsIPCamera(m_deviceDescription.get()); }

bool CTalvoCamera::talIsIPDome() { return talIsIPDome(m_deviceDescription.get()); }

bool CTalvoCamera::talIsEncoder() { return talIsEncoder(m_deviceDescription.get()); }

bool CTalvoCamera::talIsIPCamera(const std::string& description) { return boost::icontains(description, "IPCamera"); }

bool CTalvoCamera::talIsIPDome(const std::string& description) { return boost::icontains(description, "IPDome"); }

bool CTalvoCamera::talIsEncoder(const std::string& description) {
  return boost::icontains(description, "DVR") || boost::icontains(description, "DVS");
}

bool CTalvoCamera::talIsFisheye() {
  std::string reply;
  return !m_resourceCache.GetValue(kFisheyePath, reply);
}

}  // namespace plenvar::talvo_camera
