#pragma once

// dhctl's commands. Each gets the words after its name, prints its result, and fails by throwing.

#include <string>

#include "tools/dhctl/session.h"
#include "tools/dhctl/words.h"

namespace plenvar::dhctl {

using Command = void(CSession& session, const Words& arguments);

Command TestCredentials, Identify, GetProperty, SetProperty, InitializeInput, Reboot, FactoryReset;
Command RecordVideo, RecordAudio;
Command ControlPtz;
Command ListenToEvents;

// The command that the first word names. Throws CUsageError when there is none, or the number of words doesn't fit it.
Command& FindCommand(const Words& words);

std::string CommandsHelp();

}  // namespace plenvar::dhctl
