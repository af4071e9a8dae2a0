// The board list around the one-file flow: the list shows, a board opens in the form, flags
// screen and questions as a single file does, and the list shows again, read afresh.
#pragma once

#include <string>
#include <vector>

#include "app/run/program_flow.h"
#include "app/run/session.h"
#include "kit/console/console.h"

namespace app {

// The whole run over the boards of the words (one folder, or several existing files and
// folders): help probe, the boards read (a folder that cannot be read is refused before the
// terminal is taken), the list and the boards opened from it, then the lines of failed saves
// on stderr. Returns the exit status: 0; 1 when a board's save failed or the boards could not
// be read; kQuitStatus after Ctrl-C at the list.
int RunBoardListProgram(Session& session, const std::vector<std::string>& words,
                        const TerminalOpener& openTerminal);

}  // namespace app
