// Finding the running program's own file, so that files kept beside it can be found.
#pragma once

#include <string>
#include <vector>

namespace app {

// The program's path: what /proc/self/exe names when the system tells it, otherwise argv0
// resolved as a shell finds a command (SearchCommand); empty when it cannot be known.
std::string OwnProgramPath(const char* argv0, const std::vector<std::string>& environment);

// argv0 itself when it holds a "/"; otherwise the first directory of the PATH in environment
// (the system's default path when PATH is unset; an empty entry is the working directory)
// holding a regular file of that name that may be executed, as "DIR/argv0"; empty when none.
std::string SearchCommand(const std::string& argv0, const std::vector<std::string>& environment);

}  // namespace app
