/*
 * Maps a command line to the function that runs it, and prints the help from the same table.
 * FindCommand matches the first word and the number of words after it; what the words mean is left
 * to the command. A new form needs only a row here, and both the lookup and the usage texts
 * follow.
 */
#include "tools/dhctl/commands.h"

#include <limits>

#include "platform/handlerapi/printf.h"

namespace plenvar::dhctl {
namespace {

constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

// A command with several forms has a row for each.
struct SCommandForm {
  const char* name;
  const char* arguments;
  // Both bounds are inclusive and leave out the command's name. Commands index their arguments
  // without checking, so the lower bound must cover each word that they need.
  std::size_t fewest;
  std::size_t most;
  Command& run;
  const char* help;
};

constexpr SCommandForm kCommands[] = {
    {"auth", "", 0, 0, TestCredentials, "tests the credentials"},
    {"identify", "", 0, 0, Identify, "prints family, serial, model and more, one a line"},
    {"get", "NAME [PARAM=VALUE...]", 1, kAny, GetProperty, "prints a property, and its range after a tab"},
    {"set", "NAME VALUE [PARAM=VALUE...]", 2, kAny, SetProperty, "changes a property"},
    {"init", "video|audio|event INPUT", 2, 2, InitializeInput, "prepares an input for use"},
    {"reboot", "", 0, 0, Reboot, "reboots the camera"},
    {"factory-reset", "", 0, 0, FactoryReset, "resets it to its factory defaults"},
    {"video", "ID SECONDS [FILE]", 2, 3, RecordVideo, "counts, and saves, the frames of a stream such as 0/h264/0"},
    {"audio", "ID SECONDS [FILE]", 2, 3, RecordAudio, "the same for a stream such as 0/g711u"},
    {"events", "SECONDS", 1, 1, ListenToEvents, "prints ready, then dry-contact and motion alarms as they come"},
    {"ptz", "INPUT move PAN TILT ZOOM", 5, 5, ControlPtz, "moves at speeds from -100 to 100, until told 0 0 0"},
    {"ptz", "INPUT focus|iris SPEED", 3, 3, ControlPtz, "the same for the lens"},
    {"ptz", "INPUT preset add", 3, 3, ControlPtz, "stores the position, and prints its number"},
    {"ptz", "INPUT preset set|goto|clear N", 4, 4, ControlPtz, "replaces, recalls or frees it; --db keeps the numbers"},
    {"ptz", "INPUT pattern begin|run|clear N", 4, 4, ControlPtz, "records, replays or frees a tour"},
    {"ptz", "INPUT pattern end", 3, 3, ControlPtz, "ends the recording that an earlier line began"},
};

constexpr char kStreamIdHelp[] = R"(
An ID is input/codec/stream for video, and input/codec for audio. The camera is switched to the codec of an audio ID.
A video ID must name the codec that the stream already carries, which the property VideoResourceConfig shows and sets.
)";

std::string UsageOf(const SCommandForm& form) {
  return std::string(form.name) + (*form.arguments ? " " : "") + form.arguments;
}

}  // namespace

// Expects at least one word. Rows of the same name are tried in turn, so "ptz 0 focus 10", with 3
// words after the name, gets past the move row, which wants 5, to the focus row.
Command& FindCommand(const Words& words) {
  const std::size_t count = words.size() - 1;
  std::string forms;
  for (const SCommandForm& form : kCommands) {
    if (words.front() != form.name) continue;
    if (count >= form.fewest && count <= form.most) return form.run;
    // Collects the forms that have the right name but another word count. "video 0/h264/0" ends
    // with "expected: video ID SECONDS [FILE]", and ptz lists all its forms. If nothing was
    // collected, the name itself is unknown.
    forms += (forms.empty() ? "expected: " : ", or ") + UsageOf(form);
  }
  throw CUsageError(forms.empty() ? "unknown command " + words.front() : forms);
}

std::string CommandsHelp() {
  std::string help = "commands:\n";
  for (const SCommandForm& form : kCommands) {
    // Pads the usage to 38 columns to align the help texts. A longer usage isn't cut, but pushes
    // its help to the right.
    help += Printf("  %-38s%s\n", UsageOf(form).c_str(), form.help);
  }
  return help + kStreamIdHelp;
}

}  // namespace plenvar::dhctl
