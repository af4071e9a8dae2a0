// Writing a file in place: the new bytes over the old ones through the one open descriptor,
// so the file keeps its inode, every name, its owner, mode, ACL and attributes. Not proof
// against a crash midway, so used only where replacing could not keep the file what it was.
#pragma once

#include <sys/types.h>

#include <string>

#include "app/disk/read_back.h"
#include "app/disk/sync_file.h"

namespace app {

// Writes bytes from offset 0 of fd, syncs them, then shortens the file when they are fewer than
// its oldSize and syncs again; 0, or the errno of the step that failed, after the held old
// bytes (and the old size) were put back as far as possible. sync flushes the file (tests give
// one that fails).
int RewriteInPlace(int fd, const ReadBack& held, off_t oldSize, const std::string& bytes,
                   int (*sync)(int) = SyncFile);

}  // namespace app
