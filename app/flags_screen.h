// The second screen: the flags of the catalogue "BBSFLAGS" in a list, switched with Space.
#pragma once

#include <string>

#include "app/app_state.h"
#include "kit/console.h"

namespace app {

// Lines of a text file (CRs counted, a last line without one included), or -1 on error.
// buffer's length is the block size (at least 256).
int CountLines(const std::string& name, kit::Text& buffer);

// The flag list of a catalogue, check marks from flags; empty when there is no catalogue.
FlagList BuildFlagList(const std::string& catalogueName, const FlagSet& flags);

// Builds state.flagList from programDir + "BBSFLAGS" and runs the toggling loop until Esc;
// does nothing when the list is empty.
void RunFlagsScreen(AppState& state, kit::Console& console);

}  // namespace app
