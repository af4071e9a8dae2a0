// Whether the user may write a file that exists, as the save will judge it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace app {

// Whether a file of this mode has a write bit at all: root may write anything, but a file
// without any is read-only to all and never written over.
inline bool HasWriteBit(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// True when the name (links followed) may be written by this user: access(2) allows it and
// the file has a write bit at all (HasWriteBit).
bool MayWrite(const std::string& name);

}  // namespace app
