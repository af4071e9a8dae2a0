#include "app/disk/read_back.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace app {

ReadBack ReadFromStart(int fd, size_t limit) {
  ReadBack back;
  char block[16 * 1024];
  while (back.bytes.size() <= limit) {
    const size_t room = std::min(sizeof block, limit + 1 - back.bytes.size());
    ssize_t n;
    do n = pread(fd, block, room, static_cast<off_t>(back.bytes.size()));
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      back.error = errno;
      return back;
    }
    if (n == 0) {
      back.whole = true;
      return back;
    }
    back.bytes.append(block, static_cast<size_t>(n));
  }
  back.bytes.resize(limit);
  return back;
}

}  // namespace app
