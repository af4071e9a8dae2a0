#include "app/disk/private_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <optional>

#include "app/disk/safe_place.h"
#include "kit/posix/path_parts.h"
#include "kit/text/printable.h"

namespace app {

namespace {

constexpr int kMostLinks = 40;  // as the kernel allows in one path

int OpenDirAt(int dirFd, const std::string& name) {
  int fd;
  do fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// The names of path in order, "." and empty ones left out.
void PushNames(const std::string& path, std::deque<std::string>& names) {
  const std::vector<std::string> parts = kit::PathNames(path);
  names.insert(names.begin(), parts.begin(), parts.end());
}

std::string Joined(const std::string& dir, const std::string& name) {
  if (name == "..") {
    const size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
  }
  return (dir == "/" ? "" : dir) + "/" + name;
}

PrivateDir Unsafe(const std::string& shown, const std::string& why) {
  PrivateDir result;
  result.outcome = PrivateDir::Outcome::kUnsafe;
  result.unsafe = kit::Printable(shown) + " " + why;
  return result;
}

// Why the directory is not one only the user or root can change; empty when it is.
std::string WhyNotPrivate(const struct stat& dir) {
  if (OnlyUserOrRootMayChange(dir)) return {};
  if (dir.st_uid != CurrentUser() && dir.st_uid != 0) return "belongs to another user";
  return "may be written by others";
}

// Why the open directory `shown` may not be used, as its result; nothing when it may.
std::optional<PrivateDir> RefusedDir(int fd, const std::string& shown) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return Unsafe(shown, std::strerror(errno));
  if (const std::string why = WhyNotPrivate(info); !why.empty()) return Unsafe(shown, why);
  return std::nullopt;
}

// Follows `name` in `current`, the links-th link of the walk, when it is a symbolic link the
// user or root owns: its target's names go in front of `names`, and a target from the root
// starts the walk there again. Nothing when it was followed, else the result that refuses it.
std::optional<PrivateDir> FollowLink(kit::UniqueFd& current, std::string& shown,
                                     const std::string& name, std::deque<std::string>& names,
                                     int links) {
  const std::string path = Joined(shown, name);
  struct stat link {};
  if (fstatat(current.get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISLNK(link.st_mode))
    return Unsafe(path, "is not a directory");
  if (link.st_uid != CurrentUser() && link.st_uid != 0)
    return Unsafe(path, "is a symbolic link of another user");
  if (links > kMostLinks) return Unsafe(path, "leads through too many links");
  char target[PATH_MAX];
  const ssize_t n = readlinkat(current.get(), name.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target)
    return Unsafe(path, "cannot be read as a link");
  const std::string text(target, static_cast<size_t>(n));
  PushNames(text, names);
  if (text[0] == '/') {
    shown = "/";
    current.Reset(OpenDirAt(AT_FDCWD, "/"));
  }
  if (!current.IsOpen()) return Unsafe("/", std::strerror(errno));
  return std::nullopt;
}

}  // namespace

PrivateDir OpenPrivateDir(const std::string& dir, bool create) {
  if (!kit::IsAbsolutePath(dir)) return Unsafe(dir, "is not an absolute path");
  std::deque<std::string> names;
  PushNames(dir, names);
  std::string shown = "/";
  kit::UniqueFd current(OpenDirAt(AT_FDCWD, "/"));
  if (!current.IsOpen()) return Unsafe("/", std::strerror(errno));
  int links = 0;
  for (;;) {
    if (auto refused = RefusedDir(current.get(), shown)) return std::move(*refused);
    if (names.empty()) break;

    const std::string name = names.front();
    names.pop_front();
    int next = OpenDirAt(current.get(), name);
    if (next < 0 && errno == ENOENT && name != "..") {
      if (!create) return {};
      if (mkdirat(current.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
        return Unsafe(Joined(shown, name), std::string("cannot be made: ") + std::strerror(errno));
      next = OpenDirAt(current.get(), name);
    }
    if (next < 0 && (errno == ELOOP || errno == ENOTDIR)) {
      if (auto refused = FollowLink(current, shown, name, names, ++links))
        return std::move(*refused);
      continue;
    }
    if (next < 0)
      return Unsafe(Joined(shown, name), std::string("cannot be opened: ") + std::strerror(errno));
    shown = Joined(shown, name);
    current.Reset(next);
  }
  PrivateDir result;
  result.outcome = PrivateDir::Outcome::kOpened;
  result.fd = std::move(current);
  return result;
}

}  // namespace app
