// Following a name to the file it leads to, one step at a time through directory descriptors,
// so that what is checked and what is written are the same files however the names around
// them change. Symbolic links are followed by hand, and only those that belong to the follower
// or to root, in every directory: anyone who may write a directory (its owner first of all)
// could put a link there, and a link of theirs must not aim the follower's reads or writes at a
// file only the follower could reach.
#pragma once

#include <sys/stat.h>

#include <string>

#include "kit/posix/unique_fd.h"

namespace app {

struct ResolvedPath {
  kit::UniqueFd dir;         // the directory holding the last name (O_PATH), when it was reached
  std::string entry;         // the last name, never a symbolic link when it exists
  std::string path;          // the whole name the links lead to, as text, for messages
  int error = 0;             // errno of a step that failed, 0 when none did
  std::string refusal;       // why a link was not followed; empty when every link was
  bool exists = false;       // whether something is there: info is its lstat (see ResolvePath)
  bool throughLink = false;  // a symbolic link was followed on the way, to a file or not
  struct stat info {};

  bool Reached() const { return error == 0 && refusal.empty(); }
};

// Why the link at linkPath, described by link, is not followed; empty when it may be.
std::string LinkRefusal(const std::string& linkPath, const struct stat& link);

// Follows name from the working directory (or the root), each step opened without following
// a link. A dangling link gives the name of the file it would create. A link whose text leads
// nowhere while the kernel finds a pipe, a socket or a device through it (a descriptor's link
// in /proc, as /dev/stdin is) gives what the kernel finds as info, so that the name is known
// for what it is: never a regular file, so no caller opens it.
ResolvedPath ResolvePath(const std::string& name);

}  // namespace app
