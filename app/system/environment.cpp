/*
 * Scans the "NAME=value" strings it is given, in order, and builds directory paths on top of that
 * lookup: ProgramStateDir asks XdgBaseDir, which asks EnvironmentValue. The process's own
 * environment is not consulted.
 */
#include "app/system/environment.h"

#include "kit/posix/path_parts.h"

namespace app {

std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment,
                                            std::string_view name) {
  for (const std::string& entry : environment) {
    // The size test keeps the index of '=' inside the entry, and the '=' itself stops "HOME" from
    // matching "HOMEDIR=/x".
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

std::optional<std::string> XdgBaseDir(const std::vector<std::string>& environment,
                                      std::string_view variable, std::string_view underHome) {
  if (auto value = EnvironmentValue(environment, variable); value && kit::IsAbsolutePath(*value))
    return value;
  if (const auto home = EnvironmentValue(environment, "HOME"); home && kit::IsAbsolutePath(*home))
    return kit::InDirectory(*home, underHome);
  return std::nullopt;
}

std::string ProgramStateDir(const std::vector<std::string>& environment) {
  std::string base = XdgBaseDir(environment, "XDG_STATE_HOME", ".local/state").value_or("");
  // The trimming below spares a lone "/", so the root directory does not become an empty path.
  if (base.empty()) return {};
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return kit::InDirectory(base, "plv-edit");
}

}  // namespace app
