#include "app/disk/link_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kit/posix/path_parts.h"

namespace app {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit before ELOOP

// Another user's link in a shared sticky directory may point anywhere that user chooses,
// including files only the follower may write.
bool MayFollow(const std::string& link, const struct stat& linkInfo) {
  struct stat dir {};
  if (stat(kit::DirectoryOf(link).c_str(), &dir) != 0) return false;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((dir.st_mode & kShared) != kShared) return true;
  return linkInfo.st_uid == geteuid() || linkInfo.st_uid == dir.st_uid;
}

}  // namespace

LinkResolution ResolveLinks(const std::string& name) {
  LinkResolution result;
  std::string path = name;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) result.error = errno;
      result.path = path;
      return result;
    }
    if (!S_ISLNK(st.st_mode)) {
      result.path = path;
      result.exists = true;
      result.info = st;
      return result;
    }
    if (!MayFollow(path, st)) {
      result.path = path;
      result.refusal = "the symbolic link " + path +
                       " belongs to another user in a sticky world-writable directory, so it is "
                       "not followed";
      return result;
    }
    std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      result.error = errno;
      return result;
    }
    if (static_cast<size_t>(n) == target.size()) continue;  // the link grew meanwhile: again
    target.resize(static_cast<size_t>(n));
    path = kit::IsAbsolutePath(target) ? target : kit::DirectoryOf(path) + "/" + target;
  }
  result.error = ELOOP;
  return result;
}

}  // namespace app
