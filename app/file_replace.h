// Replacing a file's whole content so that it is either the old file or the new one, never a
// mix: a temporary file in the same directory, fsync, rename over the name.
#pragma once

#include <string>

namespace app {

struct SaveResult {
  bool ok = true;
  std::string reason;  // what went wrong, in the C library's words
};

// Makes name hold exactly bytes. A symbolic link is followed and the file it points to is
// replaced (the link stays); an existing file keeps its permission bits, owner and group where
// the system allows. Refuses, writing nothing, a target that is not a regular file or that is
// read-only. On failure the original is untouched and no temporary file is left behind.
SaveResult ReplaceFile(const std::string& name, const std::string& bytes);

}  // namespace app
