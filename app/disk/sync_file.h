// Making a file's bytes durable where the file system can.
#pragma once

namespace app {

// fsync; 0, also where the file system offers none (EINVAL, ENOTSUP), else its errno (EIO).
int SyncFile(int fd);

}  // namespace app
