// The command that steers a camera and keeps its presets and patterns.

#include <algorithm>
#include <vector>

#include "tools/dhctl/commands.h"

namespace plenvar::dhctl {
namespace {

using Ptz = CBasePtzController;
using Numbers = std::vector<int>;

// Runs an operation with the numbers at the given positions as its arguments, and gives the line to print.
template <auto operation, std::size_t... position>
std::string Run(Ptz& ptz, [[maybe_unused]] const Numbers& numbers) {
  Perform([&](const CCallback& done) { (ptz.*operation)(numbers[position]..., done); });
  return "ok";
}

std::string AddPreset(Ptz& ptz, const Numbers& /*numbers*/) {
  int preset = 0;
  Perform([&](const CCallback& done) { ptz.addPreset(preset, done); });
  return "preset=" + std::to_string(preset);
}

struct SAction {
  Words name;
  std::size_t numbers;
  std::string (*run)(Ptz&, const Numbers&);
};

const SAction kActions[] = {
    {{"move"}, 3, Run<&Ptz::moveAt, 0, 1, 2>},
    {{"focus"}, 1, Run<&Ptz::moveFocusAt, 0>},
    {{"iris"}, 1, Run<&Ptz::moveIrisAt, 0>},
    {{"preset", "add"}, 0, AddPreset},
    {{"preset", "set"}, 1, Run<&Ptz::setPreset, 0>},
    {{"preset", "goto"}, 1, Run<&Ptz::selectPreset, 0>},
    {{"preset", "clear"}, 1, Run<&Ptz::clearPreset, 0>},
    {{"pattern", "begin"}, 1, Run<&Ptz::beginPatternRecord, 0>},
    {{"pattern", "end"}, 0, Run<&Ptz::endPatternRecord>},
    {{"pattern", "run"}, 1, Run<&Ptz::selectPattern, 0>},
    {{"pattern", "clear"}, 1, Run<&Ptz::clearPattern, 0>},
};

}  // namespace

void ControlPtz(CSession& session, const Words& arguments) {
  const int input = ToNumber(arguments[0]);
  const Words words(arguments.begin() + 1, arguments.end());
  for (const SAction& action : kActions) {
    if (words.size() != action.name.size() + action.numbers) continue;
    const auto [unmatched, firstNumber] = std::mismatch(action.name.begin(), action.name.end(), words.begin());
    if (unmatched != action.name.end()) continue;

    Numbers numbers(action.numbers);
    std::transform(firstNumber, words.end(), numbers.begin(), ToNumber);
    Print(action.run(session.Ptz(input), numbers));
    return;
  }
  throw CUsageError("unknown form of ptz");
}

}  // namespace plenvar::dhctl
