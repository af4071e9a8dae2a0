/*
 * Tells whether names can be changed in a directory and flushes it, reopening it for reading where
 * a call needs that.
 */
#include "app/disk/directory_fd.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace app {

kit::UniqueFd ReadableDirectory(int dir) {
  // Opening "." gives a full descriptor even from an O_PATH one, on which fsync and ioctl fail.
  return kit::UniqueFd(openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void SyncDirectory(int dir) {
  if (const kit::UniqueFd fd = ReadableDirectory(dir); fd.IsOpen()) fsync(fd.get());
}

bool AppendOnlyDirectory(int dir) {
  const kit::UniqueFd fd = ReadableDirectory(dir);
  int flags = 0;
  // Attributes that cannot be read count as not append-only.
  return fd.IsOpen() && ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
}

bool TakesNewNames(int dir) {
  return faccessat(dir, ".", W_OK, AT_EACCESS) == 0 && !AppendOnlyDirectory(dir);
}

}  // namespace app
