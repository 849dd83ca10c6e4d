// dhctl stands in for the recorder: it loads the plug-in and drives one camera from the command line.

#include <algorithm>
#include <iostream>

#include <syslog.h>

#include "tools/dhctl/commands.h"
#include "tools/dhctl/options.h"

namespace plenvar::dhctl {
namespace {

enum ExitStatus : int { kDone = 0, kFailure = 1, kBadUsage = 2 };

ExitStatus ReportFailure(const CError& error) {
  std::cerr << "error " << error << std::endl;
  return kFailure;
}

// Turns what `action` throws into a line on standard error.
template <typename Action>
ExitStatus Reporting(Action action) {
  try {
    return action();
  } catch (const CUsageError& error) {
    std::cerr << "dhctl: " << error.what() << " (see --help)" << std::endl;
    return kBadUsage;
  } catch (const CError& error) {
    return ReportFailure(error);
  } catch (const std::exception& error) {
    return ReportFailure({kGeneralFailure, kFromUnspecified, error.what()});
  }
}

ExitStatus RunCommand(CSession& session, const Words& words) {
  if (!words.empty()) FindCommand(words)(session, {words.begin() + 1, words.end()});
  return kDone;
}

ExitStatus Run(const Words& arguments) {
  const SOptions options = ReadOptions(arguments);
  if (options.help) {
    std::cout << kOptionsHelp << '\n' << CommandsHelp();
    return kDone;
  }
  if (options.verbose) openlog("dhctl", LOG_PERROR, LOG_USER);

  CSession session(options);
  if (!options.command.empty()) return RunCommand(session, options.command);

  ExitStatus worst = kDone;
  for (std::string line; std::getline(std::cin, line);) {
    worst = std::max(worst, Reporting([&] { return RunCommand(session, SplitWords(line)); }));
  }
  return worst;
}

}  // namespace
}  // namespace plenvar::dhctl

int main(int argc, char** argv) {
  using namespace plenvar::dhctl;
  return Reporting([&] { return Run({argv + 1, argv + argc}); });
}
