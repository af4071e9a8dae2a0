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
  // kReached: the directory of the last name is open (the name itself may not exist yet);
  // kRefused: a link on the way was not followed; kFailed: a step failed.
  enum class Outcome { kFailed, kRefused, kReached };
  Outcome outcome = Outcome::kFailed;
  kit::UniqueFd dir;         // kReached: the directory holding the last name (O_PATH)
  std::string entry;         // kReached: the last name, never a symbolic link when it exists
  std::string path;          // the whole name the links lead to, as text, for messages
  int error = 0;             // kFailed: errno of the step that failed
  std::string refusal;       // kRefused: why the link was not followed
  bool exists = false;       // whether something is there: info is its lstat (see ResolvePath)
  bool throughLink = false;  // a symbolic link was followed on the way, to a file or not
  struct stat info {};

  bool Reached() const { return outcome == Outcome::kReached; }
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
