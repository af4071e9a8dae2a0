#include "app/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace app {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit before ELOOP
constexpr int kMaxNameTries = 100;

SaveResult Failure(int error) { return {false, std::strerror(error)}; }

std::string DirName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows symbolic links from path to the name of the file they finally point to, which need
// not exist yet (a dangling link names the file to create). 0 or the error.
int ResolveLinks(std::string path, std::string& resolved) {
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      resolved = path;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      resolved = path;
      return 0;
    }
    std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) == target.size()) continue;  // the link grew meanwhile: again
    target.resize(static_cast<size_t>(n));
    path = (!target.empty() && target[0] == '/') ? target : DirName(path) + "/" + target;
  }
  return ELOOP;
}

// A file size limit must surface as a failed write, not kill the program mid-save.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &saved_, nullptr); }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction saved_ {};
};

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

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; the file is already in place, so a failure here is not one
// of the save.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

SaveResult ReplaceFile(const std::string& name, const std::string& bytes) {
  std::string path;
  if (const int error = ResolveLinks(name, path); error != 0) return Failure(error);

  struct stat old {};
  const bool exists = lstat(path.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return Failure(EISDIR);
    if (!S_ISREG(old.st_mode)) return {false, "Not a regular file"};
    // access() lets root write anything; a file without any write bit is read-only to all.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Failure(errno);
    if ((old.st_mode & 0222) == 0) return Failure(EACCES);
  } else if (errno != ENOENT) {
    return Failure(errno);
  }

  IgnoreFileSizeSignal ignoreFileSize;
  const std::string dir = DirName(path);
  std::string tempName;
  // A new file gets 0666 less the umask from the kernel; an existing file's bits are set below.
  const int fd = CreateTemporary(dir, exists ? 0600 : 0666, tempName);
  if (fd < 0) return Failure(errno);

  const auto abandon = [&](int error, bool isOpen) {
    if (isOpen) close(fd);
    unlink(tempName.c_str());
    return Failure(error);
  };
  if (exists && !CopyOwnershipAndMode(fd, old)) return abandon(errno, true);
  if (!WriteAll(fd, bytes)) return abandon(errno, true);
  if (fsync(fd) != 0) return abandon(errno, true);
  if (close(fd) != 0) return abandon(errno, false);
  if (rename(tempName.c_str(), path.c_str()) != 0) return abandon(errno, false);
  SyncDirectory(dir);
  return {};
}

}  // namespace app
