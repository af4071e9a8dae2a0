// Looking up variables in the environment a run hands to its children.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The value of the first "NAME=value" entry for name, as getenv would find it; none without one.
std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment,
                                            std::string_view name);

// A base directory of the XDG rules: the variable's value when it is an absolute path, else
// underHome inside HOME when that is absolute (a relative one would lead into the working
// directory); none without either.
std::optional<std::string> XdgBaseDir(const std::vector<std::string>& environment,
                                      std::string_view variable, std::string_view underHome);

// The program's own state directory: plv-edit in the XDG state base directory
// ($XDG_STATE_HOME, else ~/.local/state), without a trailing slash; empty without either.
std::string ProgramStateDir(const std::vector<std::string>& environment);

}  // namespace app
