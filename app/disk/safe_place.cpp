/*
 * Judges owner and mode bits from a stat the caller has already taken.
 */
#include "app/disk/safe_place.h"

#include <unistd.h>

namespace app {

namespace {

bool OwnedByUserOrRoot(const struct stat& info) {
  return info.st_uid == CurrentUser() || info.st_uid == 0;
}

bool Sticky(const struct stat& dir) { return (dir.st_mode & S_ISVTX) != 0; }

}  // namespace

uid_t CurrentUser() { return getuid(); }

bool OnlyUserOrRootMayWrite(const struct stat& file) {
  return S_ISREG(file.st_mode) && OwnedByUserOrRoot(file) &&
         (file.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool KeepsStrangersOut(const struct stat& dir) {
  if ((dir.st_mode & S_IWOTH) == 0) return true;
  return Sticky(dir) && OwnedByUserOrRoot(dir);
}

bool OnlyUserOrRootMayChange(const struct stat& dir) {
  if (!S_ISDIR(dir.st_mode) || !OwnedByUserOrRoot(dir)) return false;
  // A user's own 0775 directory fails here because its group may write, though KeepsStrangersOut
  // accepts it; root's 1777 passes both by its sticky bit.
  return (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0 || Sticky(dir);
}

}  // namespace app
