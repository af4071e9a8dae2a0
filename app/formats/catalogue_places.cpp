/*
 * Lists the names under which the catalogue may lie, without checking that they exist. Order is
 * precedence for a caller that takes the first hit: program, user, then system directories.
 */
#include "app/formats/catalogue_places.h"

#include <optional>

#include "app/system/environment.h"
#include "kit/posix/path_parts.h"

namespace app {
namespace {

constexpr char kSubdirectory[] = "plv-edit/";
constexpr char kDefaultConfigDirs[] = "/etc/xdg";

std::vector<std::string> SystemConfigDirs(const std::vector<std::string>& environment) {
  // Unset and empty both lead to the default.
  std::string list = EnvironmentValue(environment, "XDG_CONFIG_DIRS").value_or("");
  if (list.empty()) list = kDefaultConfigDirs;
  std::vector<std::string> dirs;
  // Relative entries are dropped after the default was chosen, so a list of only relative ones
  // yields no system place.
  for (const std::string& dir : kit::PathList(list))
    if (kit::IsAbsolutePath(dir)) dirs.push_back(dir);
  return dirs;
}

}  // namespace

std::vector<std::string> CataloguePlaces(const std::string& programDir,
                                         const std::vector<std::string>& environment) {
  const std::string inSubdirectory = std::string(kSubdirectory) + kCatalogueName;
  std::vector<std::string> places;
  // An unknown program directory gives no place: the working directory is not the program's.
  if (!programDir.empty()) places.push_back(programDir + kCatalogueName);
  if (const auto user = XdgBaseDir(environment, "XDG_CONFIG_HOME", ".config"))
    places.push_back(kit::InDirectory(*user, inSubdirectory));
  // The default /etc/xdg gives /etc/xdg/plv-edit/BBSFLAGS.
  for (const std::string& dir : SystemConfigDirs(environment))
    places.push_back(kit::InDirectory(dir, inSubdirectory));
  return places;
}

}  // namespace app
