#include "app/disk/in_place.h"

#include <unistd.h>

#include <cerrno>

#include "app/disk/write_at.h"

namespace app {

namespace {

int Truncate(int fd, off_t size) {
  while (ftruncate(fd, size) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

int RewriteInPlace(int fd, const ReadBack& held, off_t oldSize, const std::string& bytes) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  int error = WriteAllAt(fd, bytes, 0);
  if (error == 0 && newSize < oldSize) error = Truncate(fd, newSize);
  if (error == 0) error = SyncFile(fd);
  if (error != 0) {
    // Best effort: the old bytes were read before writing, at least as many as were written.
    WriteAllAt(fd, held.bytes, 0);
    Truncate(fd, oldSize);
    SyncFile(fd);
  }
  return error;
}

}  // namespace app
