// Reading a file's bytes from its start through a descriptor, without moving its position.
#pragma once

#include <cstddef>
#include <string>

namespace app {

struct ReadBack {
  std::string bytes;   // the first bytes, at most limit of them
  bool whole = false;  // the file ended within limit bytes
  int error = 0;       // errno of a read that failed
};

// Reads fd from offset 0 until its end or limit bytes.
ReadBack ReadFromStart(int fd, size_t limit);

}  // namespace app
