#pragma once

// A profile may describe one thing several times, each under its own "conditions". A match algorithm picks the
// description for the caller's scope. Both texts are "key=value" pairs joined by commas.

#include <string>
#include <vector>

#include "framework/services/xml_parser.h"

namespace plenvar::brisq_capability {

// Gives one of the candidates, or an empty node.
using MatchAlgorithm = xml_parser::Node (*)(const std::vector<xml_parser::Node>& candidates, const std::string& scope);

// True when `value` is one of the condition's alternatives, which are joined by "|".
bool ConditionInclude(const std::string& condition, const std::string& value);

// A candidate fits when the scope meets every one of its conditions. Of those that fit, the most specific wins: a key
// outweighs all keys that sort after it together. Of equals, the first wins.
xml_parser::Node MatchAlgorithmBestScope(const std::vector<xml_parser::Node>& candidates, const std::string& scope);

// The same, but a condition on a key that the scope lacks is ignored, and "|" means nothing.
xml_parser::Node MatchAlgorithmBestWeight(const std::vector<xml_parser::Node>& candidates, const std::string& scope);

}  // namespace plenvar::brisq_capability
