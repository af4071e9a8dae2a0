// Writing bytes at an offset of a file in full, and making them durable.
#pragma once

#include <sys/types.h>

#include <string>

namespace app {

// Writes all of bytes at offset; 0, or the errno of the write that failed (ENOSPC for a write
// that wrote nothing).
int WriteAllAt(int fd, const std::string& bytes, off_t offset);

// fsync; 0, also where the file system offers none (EINVAL, ENOTSUP), else its errno.
int SyncFile(int fd);

}  // namespace app
