#include "app/help/help_approvals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "app/system/environment.h"
#include "kit/posix/path_parts.h"
#include "kit/text/printable.h"

namespace app {

namespace {

constexpr char kStateDir[] = "plv-edit";
constexpr char kFileName[] = "approved-help-programs";

// The approvals file's lines; none when it is missing, unreadable or open to others.
std::vector<std::string> ReadLines(const std::string& file) {
  std::vector<std::string> lines;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return lines;
  struct stat info {};
  std::string text;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
    char block[4096];
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(block, static_cast<size_t>(n));
  }
  close(fd);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The path part of an approval line ("digest path"), or empty.
std::string_view PathOf(std::string_view line) {
  const size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

// Creates every missing directory of dir, each private to the user. 0 or the error.
int MakeDirectories(const std::string& dir) {
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string prefix = dir.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) return 0;
  }
}

}  // namespace

std::string ApprovalsFile(const std::vector<std::string>& environment) {
  std::string base;
  if (const auto state = EnvironmentValue(environment, "XDG_STATE_HOME");
      state && kit::IsAbsolutePath(*state)) {
    base = *state;
  } else if (const auto home = EnvironmentValue(environment, "HOME");
             home && kit::IsAbsolutePath(*home)) {
    base = *home + "/.local/state";
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + kStateDir + "/" + kFileName;
}

Approval LookUpApproval(const std::string& file, const std::string& path,
                        const std::string& digest) {
  if (file.empty()) return Approval::kUnknown;
  const std::string shown = kit::Printable(path);
  Approval found = Approval::kUnknown;
  for (const std::string& line : ReadLines(file)) {
    if (PathOf(line) != shown) continue;
    if (line.compare(0, line.find(' '), digest) == 0) return Approval::kApproved;
    found = Approval::kChanged;
  }
  return found;
}

SaveResult RecordApproval(const std::string& file, const std::string& path,
                          const std::string& digest) {
  if (file.empty()) return SaveFailure("neither XDG_STATE_HOME nor HOME names a directory");
  const std::string shown = kit::Printable(path);
  std::string bytes;
  for (const std::string& line : ReadLines(file))
    if (PathOf(line) != shown && !line.empty()) bytes += line + "\n";
  bytes += digest + " " + shown + "\n";
  if (const int error = MakeDirectories(kit::DirectoryOf(file)); error != 0)
    return SaveFailure(std::strerror(error));
  return ReplaceFile(file, bytes, 0600);
}

}  // namespace app
