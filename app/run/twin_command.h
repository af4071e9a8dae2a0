// The actions that work on the directory file without a terminal: --print, --json, --set,
// and the usage error of a wrong one.
#pragma once

#include "app/run/command_line.h"

namespace app {

bool IsFileAction(CommandLine::Action action);

// Runs the action and writes its output and message; the exit status.
int RunFileAction(const CommandLine& command);

}  // namespace app
