// Replacing a file's whole content so that it is either the old file or the new one, never a
// mix: a temporary file in the same directory, fsync, rename over the name.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

namespace app {

struct SaveResult {
  bool ok = true;
  std::string reason;  // what went wrong, in the C library's words where it has them
  std::string target;  // on failure through a symbolic link, the file it leads to
};

// A failed save for the given reason.
inline SaveResult SaveFailure(std::string reason) { return {false, std::move(reason), {}}; }

// Makes name hold exactly bytes. A symbolic link is followed and the file it points to is
// replaced (the link stays), but not another user's link in a sticky world-writable directory
// (see ResolveLinks); an existing file keeps its permission bits, owner and group where the
// system allows, a new one gets newFileMode less the umask. Refuses, writing nothing, a target
// that is not a regular file or that is read-only. On failure the original is untouched and no
// temporary file is left behind.
SaveResult ReplaceFile(const std::string& name, const std::string& bytes,
                       mode_t newFileMode = 0666);

}  // namespace app
