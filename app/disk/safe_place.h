// Who besides the user can change a file, or what the names in a directory lead to. Two
// rules for directories, because two kinds of file rest on them differently: a help program
// is trusted for content the user approved by its digest, so its directory only has to keep
// strangers from putting names there; the approvals file is the trust itself, so every
// directory on the way to it must be one that only the user or root can change.
#pragma once

#include <sys/stat.h>

namespace app {

// The user the program runs for (the real user).
uid_t CurrentUser();

// A regular file that only the user or root may change: theirs, writable by neither its
// group nor others.
bool OnlyUserOrRootMayWrite(const struct stat& file);

// A directory where a stranger cannot put a name: others may not write it, unless it is
// sticky and the user's or root's (like /tmp, where others may add names but not replace
// the user's).
bool KeepsStrangersOut(const struct stat& dir);

// A directory that only the user or root can change, or sticky as above. When the user is
// root, a directory of another user does not count: that user could change it.
bool OnlyUserOrRootMayChange(const struct stat& dir);

}  // namespace app
