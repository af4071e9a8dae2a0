#include "app/disk/sync_file.h"

#include <unistd.h>

#include <cerrno>

namespace app {

int SyncFile(int fd) {
  if (fsync(fd) == 0) return 0;
  const int error = errno;
  return error == EINVAL || error == ENOTSUP ? 0 : error;  // ENOTSUP is EOPNOTSUPP here
}

}  // namespace app
