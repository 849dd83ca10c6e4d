#include "framework/description/eq_model_map.h"

#include "framework/description/xml_readers.h"

namespace plenvar::brisq_utility::inline v1_0 {

CBrisqEqModelMap::CBrisqEqModelMap(const std::string& directory) : m_path(directory + "/eq_model_map.xml") {}

std::string CBrisqEqModelMap::searchEqModelMap(const std::string& model) {
  if (!initEqModelMap()) return {};
  const auto entry = m_eqModels.find(model);
  return entry == m_eqModels.end() ? "" : entry->second;
}

bool CBrisqEqModelMap::initEqModelMap() {
  return ReadDataFile(m_path, "EQModelMap", [this](xmlNode* root) {
    for (const xmlNode* model : ElementsFrom(root->children, "Model")) {
      m_eqModels.emplace(getXmlPropertyString(model, "actual"), getXmlPropertyString(model, "eq"));
    }
  });
}

}  // namespace plenvar::brisq_utility::v1_0
