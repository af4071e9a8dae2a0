// Starting child programs (the help program and the shell): the terminal is handed over
// with the screen saved, and screen and cursor are put back exactly afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/session.h"
#include "kit/console.h"

namespace app {

// Saves screen and cursor, hands the terminal to child(), takes it back and restores both.
void WithScreenHandedOver(kit::Console& console, const std::function<void()>& child);

// The help program in the working directory, through the interpreter.
void RunHelpProgram(const Session& session, kit::Console& console);

// The interactive shell, with its message on the cleared screen.
void RunShell(const Session& session, kit::Console& console);

// Starts the interpreter (empty command: interactive; otherwise "-c command") with the given
// environment and waits for it; a missing interpreter passes in silence.
void RunInterpreter(const std::vector<std::string>& environment, const std::string& command);

}  // namespace app
