#include "app/help/help_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "app/help/content_digest.h"

namespace app {

namespace {

bool OwnedByUserOrRoot(const struct stat& info) {
  return info.st_uid == geteuid() || info.st_uid == 0;
}

// Others who can write the directory could put their own file under the name; in a sticky
// directory of the user or root they cannot replace one that is not theirs.
bool DirectoryIsSafe(const struct stat& dir) {
  if ((dir.st_mode & S_IWOTH) == 0) return true;
  return (dir.st_mode & S_ISVTX) != 0 && OwnedByUserOrRoot(dir);
}

bool FileIsSafe(const struct stat& info) {
  return S_ISREG(info.st_mode) && OwnedByUserOrRoot(info) &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int OpenNoFollow(int dirFd, const char* name, int flags) {
  int fd;
  do fd = openat(dirFd, name, flags | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

HelpProgram HelpProgram::Open(const std::string& name) {
  HelpProgram program;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return program;
  const kit::UniqueFd dirFd(OpenNoFollow(AT_FDCWD, ".", O_RDONLY | O_DIRECTORY));
  if (!dirFd.IsOpen()) return program;
  struct stat dir {};
  if (fstat(dirFd.get(), &dir) != 0 || !DirectoryIsSafe(dir)) return program;

  // O_NONBLOCK: a FIFO put under the name must not hang the start-up; it fails the check below.
  kit::UniqueFd file(OpenNoFollow(dirFd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  const int fd = file.get();
  if (fd < 0) return program;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !FileIsSafe(info)) return program;
  if (fcntl(fd, F_SETFL, 0) != 0) return program;
  std::string digest = ContentDigest(fd);
  if (digest.empty()) return program;

  program.fd_ = std::move(file);
  program.info_ = info;
  program.path_ = std::string(cwd) + (cwd[1] == '\0' ? "" : "/") + name;
  program.digest_ = std::move(digest);
  return program;
}

bool HelpProgram::Unchanged() const { return IsOpen() && ContentDigest(fd_.get()) == digest_; }

}  // namespace app
