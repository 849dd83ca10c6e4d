// The input takes the place of one data file: of the model list or the equivalent-model map if it names their root
// element, and otherwise of a capability profile. The device is healthy.

#include <filesystem>

#include "framework/description/capability/simple_capability.h"
#include "framework/description/legacy/vpa_value_convertor.h"
#include "framework/description/legacy/xml_profile.h"
#include "tests/fuzz/fuzzing.h"
#include "tests/support/files.h"
#include "tests/support/profiled_camera.h"

namespace plenvar::fuzz {
namespace {

using namespace brisq_camera_base;
using brisq_capability::CSimpleCapability;
using brisq_capability::CStream;
using brisq_capability::CVpaValueConvertor;

constexpr char kModelList[] = "brisq_model_list.xml";
constexpr char kEqModelMap[] = "eq_model_map.xml";
constexpr char kProfile[] = "profile_generic.xml";
constexpr char kScope[] = "camera=0,input=0,codec=h264";

// A copy of the shipped files, with one of them replaced for as long as this lives.
class CReplacedFile {
 public:
  CReplacedFile(const char* name, const std::string& content) : m_name(name) { Directory().Write(name, content); }
  ~CReplacedFile() { Directory().Write(m_name, test::ReadFile(ShippedData() + '/' + m_name)); }

  static const test::CTempDirectory& Directory() {
    static const test::CTempDirectory directory;
    if (std::filesystem::is_empty(directory.Path())) std::filesystem::copy(ShippedData(), directory.Path());
    return directory;
  }

 private:
  const std::string m_name;
};

// The vendor's camera takes its login, the XPath of the model and the choice of a profile from these two files.
void BringUp(const std::string& directory) {
  MayThrow([&] { NewCamera(directory)->initialize(); });
}

void UseModelList(const std::string& directory) {
  CBrisqModelList list(directory);
  list.initialize();
  list.getSupportedOems();
  list.getSupportedFamilies();
  list.isOemHandler();
  list.getTestAuthentication().ToString("host");
  for (const auto& [oem, model] : list.getBrisqModelList()) {
    const std::string family = list.getModelFamiyName(model.first);
    list.getDefaultAuthentication().ProfileOf(family);
    list.getQueryDevice(family).first.ToString("host");
  }
}

void LookUp(CBrisqCamera& camera, const CSimpleCapability& profile, EP_PROPERTY_ID id) {
  CVector<CString> values;
  CRanged range;
  const brisq_capability::CValueMap map = profile.GetProperty(id, kScope).GetValueMap(kScope);
  MayThrow([&] { camera.GetValueListRangeFromCapability(id, values, range, kScope); });
  MayThrow([&] { camera.ReIndex(1, id); });
  MayThrow([&] { map.GetCameraValue(map.GetNvrValue("1")); });
}

void UseProfile(const std::string& directory, const std::string& text) {
  const std::string path = directory + '/' + kProfile;
  CBrisqXmlProfile legacy(path);
  legacy.initXmlProfile();
  MayThrow([&] { CVpaValueConvertor::init(legacy.getCamCaps()); });

  // The framework's camera, which answers everything from its profile.
  const auto camera = NewCamera<test::CProfiledCamera>(directory);
  if (!camera->initialize()) return;
  UseCamera(*camera);

  const auto profile = CSimpleCapability::createCapabilityObj(path);
  for (const PropertyTableEntry& property : kPropertyTable) {
    if (text.find(property.name) != std::string::npos) LookUp(*camera, *profile, property.id);
  }
  for (const CStream::StreamType type : {CStream::Video, CStream::Audio, CStream::Event}) {
    const CStream stream = profile->GetStream(type, kScope);
    MayThrow([&] { stream.GetExtParams(); });
    MayThrow([&] { stream.GetStreamUrl().ToString("host", "operator", "secret"); });
  }
}

}  // namespace

void Fuzz(const std::string& input) {
  const std::string directory = CReplacedFile::Directory().Path();
  AnswerAllWith(HealthyReply());

  if (input.find("<ModelList") != std::string::npos) {
    const CReplacedFile file(kModelList, input);
    UseModelList(directory);
    BringUp(directory);
  } else if (input.find("<EQModelMap") != std::string::npos) {
    const CReplacedFile file(kEqModelMap, input);
    BringUp(directory);
  } else {
    const CReplacedFile file(kProfile, input);
    UseProfile(directory, input);
  }
}

}  // namespace plenvar::fuzz
