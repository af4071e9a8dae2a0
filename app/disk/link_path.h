// Following a name to the file it leads to, one step at a time through directory descriptors,
// so that what is checked and what is written are the same files however the names around
// them change. Symbolic links are followed by hand, under the rule the kernel applies with
// fs.protected_symlinks: in a sticky directory that everyone may write (like /tmp), a link is
// followed only when it belongs to the follower or to the directory's owner. For root the
// rule also holds in every directory another user owns: there root follows only its own links
// and the owner's, so a third user who may write the directory cannot aim root's write.
#pragma once

#include <sys/stat.h>

#include <string>

#include "kit/posix/unique_fd.h"

namespace app {

struct ResolvedPath {
  kit::UniqueFd dir;    // the directory holding the last name (O_PATH), when it was reached
  std::string entry;    // the last name, never a symbolic link when it exists
  std::string path;     // the whole name the links lead to, as text, for messages
  int error = 0;        // errno of a step that failed, 0 when none did
  std::string refusal;  // why a link was not followed; empty when every link was
  bool exists = false;  // whether entry names something in dir (then info is its lstat)
  struct stat info {};

  bool Reached() const { return error == 0 && refusal.empty(); }
};

// Why the link at linkPath, described by link and found in directory dir, is not followed; empty
// when it may be.
std::string LinkRefusal(const std::string& linkPath, const struct stat& dir,
                        const struct stat& link);

// Follows name from the working directory (or the root), each step opened without following
// a link. A dangling link gives the name of the file it would create.
ResolvedPath ResolvePath(const std::string& name);

}  // namespace app
