#include "app/disk/in_place.h"

#include <unistd.h>

#include <cerrno>

#include "app/disk/sync_file.h"
#include "kit/posix/write_all.h"

namespace app {

namespace {

// Writes all of bytes from the file's start; 0 or the errno of the write that failed.
int WriteFromStart(int fd, const std::string& bytes) {
  if (lseek(fd, 0, SEEK_SET) != 0) return errno;
  return kit::WriteAll(fd, bytes) ? 0 : errno;
}

int Truncate(int fd, off_t size) {
  while (ftruncate(fd, size) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

int RewriteInPlace(int fd, const ReadBack& held, off_t oldSize, const std::string& bytes) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  int error = WriteFromStart(fd, bytes);
  if (error == 0 && newSize < oldSize) error = Truncate(fd, newSize);
  if (error == 0) error = SyncFile(fd);
  if (error != 0) {
    // Best effort: the old bytes were read before writing, at least as many as were written.
    WriteFromStart(fd, held.bytes);
    Truncate(fd, oldSize);
    SyncFile(fd);
  }
  return error;
}

}  // namespace app
