// What a file was at one moment (device, inode, size, modification time, or that nothing was
// there), so that a change by another program between loading and saving can be noticed.
#pragma once

#include <sys/stat.h>

#include <string>

namespace app {

struct FileStamp {
  enum class State { kMissing, kPresent, kUnknown };
  State state = State::kMissing;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};

  // The stamp of a file as fstat or stat described it.
  static FileStamp Of(const struct stat& info);
  // The stamp of what the name (symbolic links followed) is now; kUnknown when it cannot be
  // examined for another reason than its absence.
  static FileStamp Now(const std::string& name);

  // Same file, same size, same modification time; an unknown stamp equals nothing.
  bool operator==(const FileStamp& other) const;
};

}  // namespace app
