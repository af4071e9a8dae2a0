#include "app/help/help_approvals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/disk/private_dir.h"
#include "app/disk/safe_place.h"
#include "app/system/environment.h"
#include "kit/posix/path_parts.h"
#include "kit/posix/unique_fd.h"
#include "kit/posix/write_all.h"
#include "kit/text/printable.h"

namespace app {

namespace {

constexpr char kStateDir[] = "plv-edit";
constexpr char kFileName[] = "approved-help-programs";

struct Lines {
  std::vector<std::string> lines;
  std::string unsafe;  // why the file is not used
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines of the approvals file in dir; none when there is none yet. A file others could
// have written approves nothing this time, and is made the user's alone.
Lines ReadLines(int dir) {
  Lines found;
  kit::UniqueFd fd(
      openat(dir, kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.IsOpen()) {
    if (errno == ELOOP)
      found.unsafe = "is a symbolic link";
    else if (errno != ENOENT)
      found.unsafe = std::string("cannot be read: ") + std::strerror(errno);
    return found;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    found.unsafe = "is not a regular file";
    return found;
  }
  if (info.st_uid != CurrentUser()) {
    found.unsafe = "belongs to another user";
    return found;
  }
  if ((info.st_mode & 07777) != 0600) {
    fchmod(fd.get(), 0600);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return found;
  }
  std::string text;
  char block[4096];
  ssize_t n;
  while ((n = read(fd.get(), block, sizeof block)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(block, static_cast<size_t>(n));
  found.lines = SplitLines(text);
  return found;
}

// The path part of an approval line ("digest path"), or empty.
std::string_view PathOf(std::string_view line) {
  const size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

// Replaces the approvals file in dir by a new one with bytes: written beside it, made
// durable, renamed over it. 0 or the error; no temporary file is left.
int ReplaceInDir(int dir, const std::string& bytes) {
  std::string temporary;
  kit::UniqueFd fd;
  for (int attempt = 0; attempt < 100 && !fd.IsOpen(); ++attempt) {
    temporary = std::string(".") + kFileName + "." + std::to_string(getpid()) + "." +
                std::to_string(attempt);
    fd.Reset(
        openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.IsOpen() && errno != EEXIST) return errno;
  }
  if (!fd.IsOpen()) return EEXIST;
  int error = 0;
  for (size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t n = write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0)
      error = ENOSPC;
    else if (errno != EINTR)
      error = errno;
  }
  if (error == 0 && fsync(fd.get()) != 0) error = errno;
  if (error == 0 && renameat(dir, temporary.c_str(), dir, kFileName) != 0) error = errno;
  if (error != 0) {
    unlinkat(dir, temporary.c_str(), 0);
    return error;
  }
  fsync(dir);
  return 0;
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

Approval LookUpApproval(const std::string& file, const std::string& path, const std::string& digest,
                        std::string& whyNotKept) {
  if (file.empty()) return Approval::kUnknown;
  const PrivateDir dir = OpenPrivateDir(kit::DirectoryOf(file), false);
  if (dir.outcome == PrivateDir::Outcome::kUnsafe) whyNotKept = dir.unsafe;
  if (dir.outcome != PrivateDir::Outcome::kOpened) return Approval::kUnknown;
  const Lines read = ReadLines(dir.fd.get());
  if (!read.unsafe.empty()) whyNotKept = kit::Printable(file) + " " + read.unsafe;
  const std::string shown = kit::Printable(path);
  Approval found = Approval::kUnknown;
  for (const std::string& line : read.lines) {
    if (PathOf(line) != shown) continue;
    if (line.compare(0, line.find(' '), digest) == 0) return Approval::kApproved;
    found = Approval::kChanged;
  }
  return found;
}

SaveResult RecordApproval(const std::string& file, const std::string& path,
                          const std::string& digest) {
  if (file.empty()) return SaveFailure("neither XDG_STATE_HOME nor HOME names a directory");
  const PrivateDir dir = OpenPrivateDir(kit::DirectoryOf(file), true);
  if (dir.outcome != PrivateDir::Outcome::kOpened) return SaveFailure(dir.unsafe);
  const Lines read = ReadLines(dir.fd.get());
  if (!read.unsafe.empty()) return SaveFailure(kit::Printable(file) + " " + read.unsafe);
  const std::string shown = kit::Printable(path);
  std::string bytes;
  for (const std::string& line : read.lines)
    if (PathOf(line) != shown && !line.empty()) bytes += line + "\n";
  bytes += digest + " " + shown + "\n";
  if (const int error = ReplaceInDir(dir.fd.get(), bytes); error != 0)
    return SaveFailure(std::strerror(error));
  return {};
}

}  // namespace app
