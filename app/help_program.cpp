#include "app/help_program.h"

#include <sys/stat.h>
#include <unistd.h>

namespace app {

bool IsTrustedProgramFile(const std::string& name) {
  struct stat info {};
  // lstat: a link could point anywhere, and whoever made it need not own the target.
  if (lstat(name.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) return false;
  if (info.st_uid != geteuid() && info.st_uid != 0) return false;
  return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace app
