/*
 * Writes and syncs through a bare descriptor, turning each failure into a returned errno value.
 */
#include "app/disk/write_at.h"

#include <unistd.h>

#include <cerrno>

namespace app {

int WriteAllAt(int fd, const std::string& bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A zero return sets no errno, and retrying it could loop forever.
    if (n == 0) return ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int SyncFile(int fd) {
  if (fsync(fd) == 0) return 0;
  const int error = errno;
  return error == EINVAL || error == ENOTSUP ? 0 : error;  // ENOTSUP is EOPNOTSUPP here
}

}  // namespace app
