/*
 * Tests a name by stat, then by mode bits, then by access under the effective ids (AT_EACCESS); a
 * failed stat gives false.
 */
#include "app/disk/write_permission.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

bool MayWrite(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && HasWriteBit(info.st_mode) &&
         faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace app
