// The actions that work on the directory file without a terminal: --print, --json, --set,
// and the usage error of a wrong one.
#pragma once

#include <string>
#include <vector>

#include "app/run/command_line.h"

namespace app {

// Whether the action is one of the twin's rather than the form's.
bool IsTwinCommand(CommandLine::Action action);

// Runs the action and writes its output and message; the exit status. --set writes the flags
// in the order of the catalogue found in the first of cataloguePlaces, as the form does.
// stateDir is the program's state directory (for recovery copies), empty for none.
int RunTwinCommand(const CommandLine& command, const std::vector<std::string>& cataloguePlaces,
                   const std::string& stateDir);

}  // namespace app
