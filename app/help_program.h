// Whether the help program in the working directory may be started.
#pragma once

#include <string>

namespace app {

inline constexpr char kHelpProgramName[] = "PLV-BBS.EXE";

// True when name is itself a regular file (not a symbolic link) owned by the user or by root
// and writable by nobody else: a program left in the directory by someone else is not run.
bool IsTrustedProgramFile(const std::string& name);

}  // namespace app
