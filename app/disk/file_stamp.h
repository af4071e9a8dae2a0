// What a file was at one moment: nothing there, or a file with its identity, size, times and,
// when small enough to hold (a directory file always is), its whole content; and whether its
// name led to it through a symbolic link. A change by another program between loading and
// saving is seen by comparing two stamps.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

namespace app {

// Files up to this size are compared by their bytes; larger ones by identity, size and times.
inline constexpr size_t kComparedBytes = 1 << 20;

struct FileStamp {
  enum class State { kMissing, kPresent };
  State state = State::kMissing;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
  struct timespec changed {};  // the inode's change time, which no program can set back
  std::optional<std::string> content;
  // The name led there through a symbolic link. Not part of what Matches compares: a name that
  // became a link is no change of the file but a refusal of its own (see SaveFile).
  bool throughLink = false;

  // The stamp of a file as fstat described it, with its content when that was read whole.
  static FileStamp Of(const struct stat& info, std::optional<std::string> content = {});

  // Whether other shows the same file: both missing, or both present with the same bytes
  // (another inode with the same bytes is the same text), or, without the bytes of both, the
  // same inode, size, modification and change time.
  bool Matches(const FileStamp& other) const;
};

}  // namespace app
