// Where the flag catalogue "BBSFLAGS" may lie: beside the program, then where Linux users and
// the system keep settings.
#pragma once

#include <string>
#include <vector>

namespace app {

inline constexpr char kCatalogueName[] = "BBSFLAGS";

// The places in the order they are tried: beside the program in programDir (a directory
// ending in "/"; left out when empty), $XDG_CONFIG_HOME/plv-edit/ (default
// ~/.config/plv-edit/), then plv-edit/ under each directory of $XDG_CONFIG_DIRS (default
// /etc/xdg), the variables read from environment ("NAME=value" entries). Relative settings are
// ignored, as the XDG base directory rules ask.
std::vector<std::string> CataloguePlaces(const std::string& programDir,
                                         const std::vector<std::string>& environment);

}  // namespace app
