/*
 * Compares a named file with expected bytes by opening the name anew. Device and inode are checked
 * first, so another file that has taken the name gives false before a byte is read.
 */
#include "app/disk/read_back.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kit/posix/unique_fd.h"

namespace app {

ReadBack ReadFromStart(int fd, size_t limit) {
  ReadBack back;
  char block[16 * 1024];
  // Reads up to one byte beyond limit, since only that byte or the end tells kPart from kWhole:
  // with limit 5, a 5-byte file ends there and is kWhole, a 6-byte one is cut back to 5.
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
      back.outcome = ReadBack::Outcome::kWhole;
      return back;
    }
    back.bytes.append(block, static_cast<size_t>(n));
  }
  back.bytes.resize(limit);
  back.outcome = ReadBack::Outcome::kPart;
  return back;
}

bool ReadsBackAs(int dir, const std::string& entry, const struct stat& info,
                 const std::string& bytes) {
  const kit::UniqueFd fd(
      openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat now {};
  if (!fd.IsOpen() || fstat(fd.get(), &now) != 0) return false;
  if (now.st_dev != info.st_dev || now.st_ino != info.st_ino) return false;
  // One byte more than expected shows a tail that should not be there.
  const ReadBack back = ReadFromStart(fd.get(), bytes.size() + 1);
  return back.Whole() && back.bytes == bytes;
}

}  // namespace app
