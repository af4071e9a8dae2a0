// The file under a name, opened for writing and locked against other copies of the program,
// with what it holds: what a save checks and then writes through.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "app/disk/file_stamp.h"
#include "app/disk/read_back.h"
#include "kit/posix/unique_fd.h"

namespace app {

struct LockedFile {
  enum class Outcome { kFailed, kMoved, kLocked };
  Outcome outcome = Outcome::kFailed;
  kit::UniqueFd fd;     // open for reading and writing, with a write lock on the whole file
  struct stat info {};  // what it was once locked
  ReadBack held;        // its bytes from the start, at least limit of them when it has them
  FileStamp stamp;      // what it is, with its content when held whole and small
  int error = 0;        // errno when kFailed
};

// Opens the regular file entry of dir (never through a link) for writing, then waits up to wait
// for the write lock (an open file description lock: another copy's save of the same file goes
// first; EAGAIN when it is still held then); kMoved when the name no longer leads to that file
// by then, so that the caller looks again. A file without any write bit is refused even to
// root.
LockedFile LockFile(int dir, const std::string& entry, size_t limit,
                    std::chrono::milliseconds wait);

}  // namespace app
