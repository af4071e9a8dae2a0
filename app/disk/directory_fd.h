// What a save asks of the directory a descriptor (O_PATH will do) holds.
#pragma once

#include "kit/posix/unique_fd.h"

namespace app {

// The directory itself, opened for reading: to flush it or to read its attributes.
kit::UniqueFd ReadableDirectory(int dir);

// Makes the names made or renamed in dir durable; a failure here is not one of the save, whose
// file is already in place.
void SyncDirectory(int dir);

// True when dir has the append-only attribute (chattr +a): files can be made there, but none
// renamed or removed.
bool AppendOnlyDirectory(int dir);

// True when the user may make and remove names in dir: writable and not append-only.
bool TakesNewNames(int dir);

}  // namespace app
