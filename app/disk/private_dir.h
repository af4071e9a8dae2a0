// A directory for the program's own records, reached from "/" one name at a time through
// directory descriptors, so that what was checked is what is used: every directory on the way
// must be one that only the user or root can change (see safe_place.h), and a symbolic link
// on the way is followed only when it is the user's or root's.
#pragma once

#include <string>

#include "kit/posix/unique_fd.h"

namespace app {

struct PrivateDir {
  enum class Outcome { kMissing, kUnsafe, kOpened };
  Outcome outcome = Outcome::kMissing;
  kit::UniqueFd fd;    // the directory when kOpened
  std::string unsafe;  // when kUnsafe: which directory on the way, and why it is not used
};

// Opens the directory at the absolute path dir. With create, missing directories are made
// private to the user (0700) on the way; without, a missing one gives kMissing. Nothing is
// made below a directory that fails the check.
PrivateDir OpenPrivateDir(const std::string& dir, bool create);

}  // namespace app
