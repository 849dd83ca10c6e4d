#include "framework/description/capability/condition_matching.h"

#include <algorithm>
#include <map>

#include "framework/description/capability/casts.h"
#include "framework/services/text.h"

namespace plenvar::brisq_capability {
namespace {

using xml_parser::Node;
using Pairs = std::map<std::string, std::string>;

// Whether a scope meets one condition. The scope's value is null when it lacks the condition's key.
using Meets = bool (*)(const std::string& condition, const std::string* value);

// For each key of the scope, in order, whether the conditions name it. It compares like a binary number of any length.
using Score = std::vector<bool>;

Score ScoreOf(const Pairs& conditions, const Pairs& scope) {
  Score score;
  for (const auto& [key, value] : scope) {
    score.push_back(conditions.contains(key));
  }
  return score;
}

bool Fits(const Pairs& conditions, const Pairs& scope, Meets meets) {
  return std::all_of(conditions.begin(), conditions.end(), [&](const auto& condition) {
    const auto entry = scope.find(condition.first);
    return meets(condition.second, entry == scope.end() ? nullptr : &entry->second);
  });
}

Node PickBest(const std::vector<Node>& candidates, const std::string& scopeText, Meets meets) {
  const auto scope = CastFromString<Pairs>(scopeText);
  Node best;
  Score bestScore;
  for (const Node& candidate : candidates) {
    const auto conditions = CastFromString<Pairs>(candidate.GetProp("conditions"));
    if (!Fits(conditions, scope, meets)) continue;

    Score score = ScoreOf(conditions, scope);
    if (!best || score > bestScore) {
      best = candidate;
      bestScore = std::move(score);
    }
  }
  return best;
}

}  // namespace

bool ConditionInclude(const std::string& condition, const std::string& value) {
  const std::vector<std::string> alternatives = brisq_utility::Split(condition, '|');
  return std::find(alternatives.begin(), alternatives.end(), value) != alternatives.end();
}

Node MatchAlgorithmBestScope(const std::vector<Node>& candidates, const std::string& scope) {
  return PickBest(candidates, scope, [](const std::string& condition, const std::string* value) {
    return value && ConditionInclude(condition, *value);
  });
}

Node MatchAlgorithmBestWeight(const std::vector<Node>& candidates, const std::string& scope) {
  return PickBest(candidates, scope,
                  [](const std::string& condition, const std::string* value) { return !value || condition == *value; });
}

}  // namespace plenvar::brisq_capability
