#include "app/disk/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/disk/link_path.h"

namespace app {

namespace {

using Outcome = OpenedFile::Outcome;

// Enough for a name swapped now and then; one that changes on every look is given up on.
constexpr int kMaxLooks = 10;

OpenedFile OutcomeOnly(Outcome outcome) {
  OpenedFile file;
  file.outcome = outcome;
  return file;
}

OpenedFile Failed(int error) {
  OpenedFile file = OutcomeOnly(error == ENOENT ? Outcome::kMissing : Outcome::kFailed);
  file.error = error;
  return file;
}

// Closes fd and gives file, made before the close so that it keeps the error it says.
OpenedFile Closed(int fd, OpenedFile file) {
  close(fd);
  return file;
}

// Opens the entry in dir, seen as a regular file a moment ago, without following a link; kept
// only when it is a regular file still, and left blocking for reading.
OpenedFile OpenSeen(int dirFd, const std::string& entry) {
  // O_NONBLOCK in case the name was swapped for a FIFO since the look.
  int fd;
  do fd = openat(dirFd, entry.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(errno);
  OpenedFile file;
  if (fstat(fd, &file.info) != 0) return Closed(fd, Failed(errno));
  if (!S_ISREG(file.info.st_mode)) return Closed(fd, OutcomeOnly(Outcome::kNotRegular));
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Closed(fd, Failed(errno));
  file.outcome = Outcome::kOpened;
  file.fd = fd;
  return file;
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& name) {
  // Links are followed by hand; the file they lead to is then looked at and opened without
  // following one, so no link put there meanwhile is followed either. A name that changed
  // between the look and the open (gone, or a link now) is looked at again.
  OpenedFile file;
  for (int look = 0; look < kMaxLooks; ++look) {
    const ResolvedPath link = ResolvePath(name);
    if (link.outcome == ResolvedPath::Outcome::kRefused) {
      file = OutcomeOnly(Outcome::kLinkRefused);
      file.refusal = link.refusal;
      return file;
    }
    const bool reached = link.outcome == ResolvedPath::Outcome::kReached;
    file = Failed(reached ? ENOENT : link.error);
    // Looking first means a device or FIFO is never opened at all: opening some devices has
    // effects of its own.
    if (reached && link.exists)
      file = S_ISREG(link.info.st_mode) ? OpenSeen(link.dir.get(), link.entry)
                                        : OutcomeOnly(Outcome::kNotRegular);
    file.throughLink = link.throughLink;
    const bool moved = link.exists && (file.error == ELOOP || file.error == ENOENT);
    if (!moved) return file;
  }
  return file;
}

OpenedFile OpenRegularFileIn(int dirFd, const std::string& entry) {
  struct stat info {};
  if (fstatat(dirFd, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return Failed(errno);
  if (S_ISLNK(info.st_mode)) return Failed(ELOOP);
  if (!S_ISREG(info.st_mode)) return OutcomeOnly(Outcome::kNotRegular);
  return OpenSeen(dirFd, entry);
}

}  // namespace app
