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

int RewriteInPlace(int fd, const ReadBack& held, off_t oldSize, const std::string& bytes,
                   int (*sync)(int)) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  // The new text is on disk before the file is cut short: until then the old bytes held (at
  // least as many as were written) put the whole old file back.
  int error = WriteFromStart(fd, bytes);
  if (error == 0) error = sync(fd);
  bool cut = false;
  if (error == 0 && newSize < oldSize) {
    error = Truncate(fd, newSize);
    cut = error == 0;
    if (error == 0) error = sync(fd);
  }
  // Once cut, a file longer than what is held cannot have its tail back: the new text stays
  // rather than the old head over zeros.
  if (error != 0 && (held.whole || !cut)) {
    WriteFromStart(fd, held.bytes);
    if (held.whole) Truncate(fd, oldSize);
    sync(fd);
  }
  return error;
}

}  // namespace app
