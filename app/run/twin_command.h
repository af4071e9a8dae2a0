// The actions that work on the directory file without a terminal: --print, --json, --set,
// and the usage error of a wrong one.
#pragma once

#include <string>

#include "app/run/command_line.h"

namespace app {

bool IsFileAction(CommandLine::Action action);

// Runs the action and writes its output and message; the exit status. stateDir is the
// program's state directory (for recovery copies), empty for none.
int RunFileAction(const CommandLine& command, const std::string& stateDir);

}  // namespace app
