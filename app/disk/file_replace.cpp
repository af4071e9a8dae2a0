#include "app/disk/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "app/disk/ignored_signal.h"
#include "app/disk/link_path.h"
#include "kit/posix/path_parts.h"
#include "kit/posix/write_all.h"

namespace app {

namespace {

constexpr int kMaxNameTries = 100;

SaveResult Failure(int error) { return SaveFailure(std::strerror(error)); }

// Creates a new file of an unused name in dir; never opens an existing file or follows a link.
int CreateTemporary(const std::string& dir, mode_t mode, std::string& tempName) {
  std::random_device random;
  for (int tries = 0; tries < kMaxNameTries; ++tries) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    tempName = dir + "/.plv-edit-" + suffix + ".tmp";
    const int fd =
        open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the old one's owner, group and permission bits before any data is in it.
// When the group cannot be kept, the group gets no more than others had.
bool CopyOwnershipAndMode(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    mode = (mode & ~static_cast<mode_t>(070)) | ((mode & 07) << 3);
  return fchmod(fd, mode) == 0;
}

// Makes the rename itself durable; the file is already in place, so a failure here is not one
// of the save.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Replaces the file the links led to, a name that is not a symbolic link (or nothing yet).
SaveResult ReplaceResolved(const LinkResolution& link, const std::string& bytes,
                           mode_t newFileMode) {
  const std::string& path = link.path;
  const bool exists = link.exists;
  const struct stat& old = link.info;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return Failure(EISDIR);
    if (!S_ISREG(old.st_mode)) return SaveFailure("Not a regular file");
    // access() lets root write anything; a file without any write bit is read-only to all.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Failure(errno);
    if ((old.st_mode & 0222) == 0) return Failure(EACCES);
  }

  // A file size limit must surface as a failed write, not kill the program mid-save.
  const IgnoredSignal ignoreFileSize(SIGXFSZ);
  const std::string dir = kit::DirectoryOf(path);
  std::string tempName;
  // A new file gets its mode less the umask from the kernel; an existing file's bits are set
  // below.
  const int fd = CreateTemporary(dir, exists ? 0600 : newFileMode, tempName);
  if (fd < 0) {
    const int error = errno;
    // The directory is the cause, not the temporary file, whose name means nothing to the user.
    return SaveFailure("cannot create a file in " + dir + ": " + std::strerror(error));
  }

  const auto abandon = [&](int error, bool isOpen) {
    if (isOpen) close(fd);
    unlink(tempName.c_str());
    return Failure(error);
  };
  if (exists && !CopyOwnershipAndMode(fd, old)) return abandon(errno, true);
  if (!kit::WriteAll(fd, bytes)) return abandon(errno, true);
  if (fsync(fd) != 0) return abandon(errno, true);
  if (close(fd) != 0) return abandon(errno, false);
  if (rename(tempName.c_str(), path.c_str()) != 0) return abandon(errno, false);
  SyncDirectory(dir);
  return {};
}

}  // namespace

SaveResult ReplaceFile(const std::string& name, const std::string& bytes, mode_t newFileMode) {
  const LinkResolution link = ResolveLinks(name);
  if (!link.refusal.empty()) return SaveFailure(link.refusal);
  if (link.error != 0) return Failure(link.error);
  SaveResult result = ReplaceResolved(link, bytes, newFileMode);
  if (!result.ok && link.path != name) result.target = link.path;
  return result;
}

}  // namespace app
