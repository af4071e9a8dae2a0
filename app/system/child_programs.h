// Starting child programs (the help program and the shell): the terminal is handed over
// with the screen saved, and screen and cursor are put back exactly afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/run/session.h"
#include "kit/console/console.h"

namespace app {

// Saves screen and cursor, hands the terminal to child(), takes it back and restores both.
void WithScreenHandedOver(kit::Console& console, const std::function<void()>& child);

// The session's help program, run from its open file.
void RunHelpProgram(const Session& session, kit::Console& console);

// The interactive shell, with its message on the cleared screen.
void RunShell(const Session& session, kit::Console& console);

// The interpreter children are started with: SHELL when it is an absolute path to an
// executable regular file, otherwise /bin/sh.
std::string InterpreterPath(const std::vector<std::string>& environment);

// Starts the interpreter (empty command: interactive; otherwise "-c command") with the given
// environment and waits for it; when it cannot be started /bin/sh is tried, and when that
// fails too nothing is run, in silence.
void RunInterpreter(const std::vector<std::string>& environment, const std::string& command);

// Runs the open file fd itself (not whatever its name now names) with argv[0] name and the
// given environment, and waits for it; a file without "#!" runs as a /bin/sh script. A file
// that cannot run passes in silence.
void RunProgramFile(const std::vector<std::string>& environment, int fd, const std::string& name);

}  // namespace app
