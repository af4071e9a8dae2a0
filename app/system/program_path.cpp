/*
 * Asks /proc for the running program's file and searches PATH by hand only when that gives
 * nothing. The search uses the PATH of the environment passed in, not the process's own.
 */
#include "app/system/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/system/environment.h"
#include "kit/posix/path_parts.h"

namespace app {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a program counts; directories often pass the X_OK
  // test too, so the regular-file test must reject them.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The path a shell searches when PATH is not set.
std::string DefaultSearchPath() {
  // The size confstr reports includes the terminating null, which the last resize drops.
  const size_t size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string path(size, '\0');
  confstr(_CS_PATH, path.data(), size);
  path.resize(size - 1);
  return path;
}

}  // namespace

std::string SearchCommand(const std::string& argv0, const std::vector<std::string>& environment) {
  if (argv0.empty()) return {};
  if (argv0.find('/') != std::string::npos) return argv0;
  const std::string path = EnvironmentValue(environment, "PATH").value_or(DefaultSearchPath());
  for (const std::string& dir : kit::PathList(path)) {
    // An empty entry is the working directory.
    std::string candidate = kit::InDirectory(dir.empty() ? "." : dir, argv0);
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string OwnProgramPath(const char* argv0, const std::vector<std::string>& environment) {
  char buffer[4096];
  // readlink writes no terminating null, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return SearchCommand(argv0 != nullptr ? argv0 : "", environment);
}

}  // namespace app
