/*
 * Opens the folder read-only just to fsync it; errno is taken before the descriptor's destructor
 * can change it.
 */
#include "app/disk/folder_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "kit/posix/unique_fd.h"

namespace app {

int FlushFolder(const std::string& folder) {
  const kit::UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) return errno;
  return fsync(fd.get()) == 0 ? 0 : errno;
}

}  // namespace app
