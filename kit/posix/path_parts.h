// The parts of a file path, taken apart and put together as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Whether path starts at the root.
inline bool IsAbsolutePath(std::string_view path) { return !path.empty() && path[0] == '/'; }

// The directory part of path: "." without a slash, "/" for a name right under the root.
std::string DirectoryOf(std::string_view path);

// The names a path steps through, in order; empty names and "." are left out ("a//./b/" gives
// a and b).
std::vector<std::string> PathNames(std::string_view path);

// The entries of a colon-separated list of directories (PATH, XDG_CONFIG_DIRS), in order, empty
// ones kept: what an empty entry means is the list's own rule.
std::vector<std::string> PathList(std::string_view list);

// name inside the directory dir, with one slash between them when dir does not end in one.
std::string InDirectory(std::string_view dir, std::string_view name);

}  // namespace kit
