// One run from start to exit: file name, program directory, help probe, load, the two
// screens, the save question and the exit.
#pragma once

#include <string>
#include <vector>

#include "app/app_state.h"
#include "kit/console.h"

namespace app {

// The directory part of an executable's path, ending in "/"; empty without one.
std::string ProgramDirFromPath(const std::string& path);

// The help probe before the terminal is taken (F1 through the function keys).
void RunHelpProbe(AppState& state);

// Load, entry screen, flags screen, save question, exit; returns the exit status.
int RunEditingSession(AppState& state, kit::Console& console);

}  // namespace app
