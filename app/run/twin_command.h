// The actions that work without a terminal: --print, --json and --set on directory files,
// --catalogue, and the usage error of a wrong word.
#pragma once

#include <string>
#include <vector>

#include "app/run/command_line.h"

namespace app {

// Whether the action is one of the twin's rather than the form's.
bool IsTwinCommand(CommandLine::Action action);

// Runs the action and writes its output and message; the exit status. --set writes the flags
// in the order of the catalogue found in the first of cataloguePlaces, as the form does, and
// --catalogue shows that catalogue. stateDir is the program's state directory (for recovery
// copies), empty for none.
int RunTwinCommand(const CommandLine& command, const std::vector<std::string>& cataloguePlaces,
                   const std::string& stateDir);

}  // namespace app
