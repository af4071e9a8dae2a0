#include "kit/posix/path_parts.h"

namespace kit {

std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::vector<std::string> PathNames(std::string_view path) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

std::vector<std::string> PathList(std::string_view list) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (;;) {
    const size_t colon = list.find(':', start);
    entries.emplace_back(list.substr(start, colon - start));
    if (colon == std::string_view::npos) return entries;
    start = colon + 1;
  }
}

std::string InDirectory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace kit
