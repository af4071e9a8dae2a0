// Starting child programs (the help program and the shell) and waiting for them; the terminal
// is handed over to them through the console. Each runs in a process group of its own as the
// terminal's foreground job (see kit/terminal/foreground_job.h): a signal that ends the editor
// meanwhile ends the child first.
#pragma once

#include <string>
#include <vector>

#include "kit/console/console.h"

namespace app {

// The interactive shell with the given environment, its message on the cleared screen.
void RunShell(const std::vector<std::string>& environment, kit::Console& console);

// The interpreter children are started with: SHELL when it is an absolute path to an
// executable regular file, otherwise /bin/sh.
std::string InterpreterPath(const std::vector<std::string>& environment);

// Starts the interpreter, without arguments, with the given environment and waits for it; when
// it cannot be started /bin/sh is tried, and when that fails too nothing is run, in silence.
void RunInterpreter(const std::vector<std::string>& environment);

// Runs the open file fd itself (not whatever its name now names) with argv[0] name and the
// given environment, and waits for it; a file without "#!" runs as a /bin/sh script. A file
// that cannot run passes in silence.
void RunProgramFile(const std::vector<std::string>& environment, int fd, const std::string& name);

}  // namespace app
