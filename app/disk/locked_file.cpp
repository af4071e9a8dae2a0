#include "app/disk/locked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "app/disk/write_permission.h"

namespace app {

namespace {

LockedFile Failed(int error) {
  LockedFile file;
  file.error = error;
  return file;
}

LockedFile Moved() {
  LockedFile file;
  file.outcome = LockedFile::Outcome::kMoved;
  return file;
}

constexpr auto kLockPoll = std::chrono::milliseconds(20);

// Waits up to wait for a write lock on all of fd: 0, EAGAIN when another holds it still, or
// the errno of a lock the system has and refused. Where there are no such locks (some network
// file systems) the save goes on without. Asked again and again rather than waited for in one
// call, so that a program that never lets go cannot hold the editor, deaf even to SIGTERM.
int WaitForLock(int fd, std::chrono::milliseconds wait) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const auto until = std::chrono::steady_clock::now() + wait;
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EACCES)
      return error == EINVAL || error == ENOLCK || error == ENOSYS || error == ENOTSUP ? 0 : error;
    if (std::chrono::steady_clock::now() >= until) return EAGAIN;
    std::this_thread::sleep_for(kLockPoll);
  }
  return 0;
}

}  // namespace

LockedFile LockFile(int dir, const std::string& entry, size_t limit,
                    std::chrono::milliseconds wait) {
  int fd;
  do fd = openat(dir, entry.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  // Gone, or a link now: the name changed since it was looked at.
  if (fd < 0) return errno == ENOENT || errno == ELOOP ? Moved() : Failed(errno);
  LockedFile file;
  file.fd.Reset(fd);
  if (fstat(fd, &file.info) != 0) return Failed(errno);
  if (!S_ISREG(file.info.st_mode)) return Moved();
  if (!HasWriteBit(file.info.st_mode)) return Failed(EACCES);
  if (int error = WaitForLock(fd, wait); error != 0) return Failed(error);
  // Another copy may have replaced the file while this one waited: then look again.
  struct stat now {};
  if (fstatat(dir, entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      now.st_dev != file.info.st_dev || now.st_ino != file.info.st_ino)
    return Moved();
  if (fstat(fd, &file.info) != 0) return Failed(errno);
  file.held = ReadFromStart(fd, std::max(limit, kComparedBytes));
  if (file.held.outcome == ReadBack::Outcome::kFailed) return Failed(file.held.error);
  const bool small = file.held.Whole() && file.held.bytes.size() <= kComparedBytes;
  file.stamp = FileStamp::Of(file.info, small ? std::optional(file.held.bytes) : std::nullopt);
  file.outcome = LockedFile::Outcome::kLocked;
  return file;
}

}  // namespace app
