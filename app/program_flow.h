// One run from start to exit: file name, program directory, help probe, load, the two
// screens, the save question and the exit. The run owns the files: the screens only edit
// what they are given.
#pragma once

#include <string>
#include <vector>

#include "app/session.h"
#include "kit/console.h"

namespace app {

inline constexpr char kCatalogueName[] = "BBSFLAGS";

// The directory part of an executable's path, ending in "/"; empty without one.
std::string ProgramDirFromPath(const std::string& path);

// The help probe before the terminal is taken (F1 through the function keys).
void RunHelpProbe(Session& session);

// Load, entry screen, flags screen, save question, exit; returns the exit status.
int RunEditingSession(Session& session, kit::Console& console);

}  // namespace app
