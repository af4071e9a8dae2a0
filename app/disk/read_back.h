// Reading a file's bytes from its start through a descriptor, without moving its position, or
// through a new open of the same file.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace app {

struct ReadBack {
  // kWhole: the file ended within limit bytes; kPart: it goes on beyond them.
  enum class Outcome { kFailed, kPart, kWhole };
  Outcome outcome = Outcome::kFailed;
  std::string bytes;  // the first bytes, at most limit of them
  int error = 0;      // kFailed: errno of the read that failed

  bool Whole() const { return outcome == Outcome::kWhole; }
};

// Reads fd from offset 0 until its end or limit bytes.
ReadBack ReadFromStart(int fd, size_t limit);

// Whether entry of dir, opened anew (never through a link) and the same file as info tells,
// holds exactly bytes: what a file system that caches or misplaces writes shows to the next
// reader.
bool ReadsBackAs(int dir, const std::string& entry, const struct stat& info,
                 const std::string& bytes);

}  // namespace app
