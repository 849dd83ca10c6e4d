#pragma once

// A camera model's capability profile in memory. Each camera owns one, and may edit it during bring-up; from then on it
// is only read, from any thread. A lookup that finds nothing gives an empty view. docs/data-files.md describes the
// file.

#include <string>

#include <boost/shared_ptr.hpp>

#include "framework/description/capability/condition_matching.h"
#include "framework/description/capability/stream.h"
#include "framework/description/capability/values.h"
#include "framework/services/property_ids.h"
#include "framework/services/xml_parser.h"

namespace plenvar::brisq_capability {

class CSimpleCapability {
 public:
  // Null when the file can't be read.
  static boost::shared_ptr<CSimpleCapability> createCapabilityObj(const std::string& path);

  CSimpleCapability(const CSimpleCapability&) = delete;
  CSimpleCapability& operator=(const CSimpleCapability&) = delete;
  virtual ~CSimpleCapability() = default;

  CProperty GetProperty(const std::string& name, const std::string& scope,
                        MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;
  CProperty GetProperty(brisq_handler_base::EP_PROPERTY_ID id, const std::string& scope,
                        MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;
  CStream GetStream(CStream::StreamType type, const std::string& scope,
                    MatchAlgorithm algorithm = MatchAlgorithmBestScope) const;

  // True for a property whose answer is the names of its children.
  static bool IsGroupId(brisq_handler_base::EP_PROPERTY_ID id);

 private:
  explicit CSimpleCapability(const std::string& path) : m_document(path.c_str()) {}

  xml_parser::Node Pick(const std::string& xpath, const std::string& scope, MatchAlgorithm algorithm) const;

  xml_parser::CXMLParser m_document;
};

}  // namespace plenvar::brisq_capability
