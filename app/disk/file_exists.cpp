#include "app/disk/file_exists.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace app {

namespace {

// Follows symbolic links: a link to a regular file counts as that file.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The last component as an fnmatch pattern in which only ? and * are special.
std::string WildcardPattern(const std::string& component) {
  std::string pattern;
  for (const char c : component) {
    if (c == '[' || c == ']' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

}  // namespace

bool FileExists(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.empty()) return false;
  if (last.find_first_of("?*") == std::string::npos) return IsRegularFile(name);

  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  const std::string pattern = WildcardPattern(last);
  const std::string prefix = dir == "/" ? "/" : dir + "/";
  bool found = false;
  // No FNM_PERIOD: hidden files match "*" like any other.
  while (!found) {
    const dirent* entry = readdir(d);
    if (entry == nullptr) break;
    if (fnmatch(pattern.c_str(), entry->d_name, 0) != 0) continue;
    if (entry->d_type == DT_REG)
      found = true;
    else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
      found = IsRegularFile(prefix + entry->d_name);
  }
  closedir(d);
  return found;
}

}  // namespace app
