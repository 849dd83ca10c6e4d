#include "tools/dhctl/options.h"

#include <filesystem>

namespace plenvar::dhctl {
namespace {

constexpr int kHighestPort = 65535;
constexpr int kHighestSecurityLevel = 3;

std::string NumberUpTo(int highest, const std::string& option, const std::string& word) {
  const int number = ToNumber(word);
  if (number < 1 || number > highest) throw CUsageError(option + " takes 1 to " + std::to_string(highest));
  return std::to_string(number);
}

void SetOption(SOptions& options, const std::string& option, const std::string& value) {
  if (option == "--user") {
    options.user = value;
  } else if (option == "--port") {
    options.port = NumberUpTo(kHighestPort, option, value);
  } else if (option == "--secure") {
    options.secure = NumberUpTo(kHighestSecurityLevel, option, value);
  } else if (option == "--db") {
    options.database = value;
  } else if (option == "--data") {
    options.dataDirectory = value;
  } else if (option == "--plugin") {
    options.plugin = value;
  } else {
    // Without its value, in case somebody tried to pass a password.
    throw CUsageError("unknown option " + option.substr(0, option.find('=')));
  }
}

}  // namespace

const char kOptionsHelp[] = R"(usage: dhctl [OPTION...] ADDRESS [COMMAND...]

Drives the camera at ADDRESS through the plug-in, as a recorder would. The password comes from DH_PASSWORD.
Without a command it reads commands from standard input, one a line with shell quoting, on one device controller.
A failure prints "error CODE ORIGIN TEXT" on standard error, the next command still runs, and the exit status is 1
(2 for bad usage).

options:
  --user NAME       the camera's user (the handler's default)
  --port N          its web port (80, or 443 for HTTPS)
  --secure 1|2|3    Basic, Digest or HTTPS (plain HTTP with the method that the camera asks for)
  --db FILE         the configuration database (in memory)
  --data DIR        the model list and the profiles (share/brisq, beside this program's bin)
  --plugin FILE     the plug-in (lib/CorvelBasicX.dh, likewise)
  --verbose         shows the device log and the system log
  --help            shows this
)";

SOptions ReadOptions(const Words& arguments) {
  const std::filesystem::path prefix = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
  SOptions options;
  options.dataDirectory = prefix / "share/brisq";
  options.plugin = prefix / "lib/CorvelBasicX.dh";

  auto word = arguments.begin();
  while (word != arguments.end() && word->starts_with('-')) {
    const std::string& option = *word++;
    if (option == "--help") {
      options.help = true;
      return options;
    }
    if (option == "--verbose") {
      options.verbose = true;
    } else if (word == arguments.end()) {
      throw CUsageError("the address is missing");
    } else {
      SetOption(options, option, *word++);
    }
  }

  if (word == arguments.end()) throw CUsageError("the address is missing");
  options.address = *word++;
  options.command.assign(word, arguments.end());
  return options;
}

}  // namespace plenvar::dhctl
