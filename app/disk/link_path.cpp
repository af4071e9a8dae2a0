#include "app/disk/link_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>

#include "kit/posix/path_parts.h"

namespace app {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit before ELOOP

// The components of a name; a trailing slash or "." keeps a last "." so that the name still
// ends in a directory, and inner "." steps are dropped.
std::deque<std::string> Components(const std::string& name) {
  const std::vector<std::string> names = kit::PathNames(name);
  std::deque<std::string> parts(names.begin(), names.end());
  if (!name.empty() && (name.back() == '/' || name == "." || name.ends_with("/.")))
    parts.emplace_back(".");
  return parts;
}

// name in dir, which is empty for the working directory.
std::string Joined(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : kit::InDirectory(dir, name);
}

int OpenDirectory(int at, const std::string& name) {
  return openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Neither a regular file nor a directory: what only a descriptor's link in /proc leads to when
// its text names no file.
bool SpecialFile(const struct stat& info) {
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// The target of the link name in dir; false with errno set when it cannot be read.
bool ReadLink(int dir, const std::string& name, off_t sizeHint, std::string& target) {
  size_t size = static_cast<size_t>(sizeHint > 0 ? sizeHint : 64) + 1;
  for (;;) {
    target.assign(size, '\0');
    const ssize_t n = readlinkat(dir, name.c_str(), target.data(), target.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return true;
    }
    size *= 2;  // the link grew meanwhile
  }
}

}  // namespace

std::string LinkRefusal(const std::string& linkPath, const struct stat& link) {
  // The user whose rights the kernel applies to every step taken.
  if (link.st_uid == geteuid() || link.st_uid == 0) return {};
  return "the symbolic link " + linkPath + " belongs to another user, so it is not followed";
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one walk, every check in sight
ResolvedPath ResolvePath(const std::string& name) {
  ResolvedPath result;
  std::deque<std::string> rest = Components(name);
  const bool absolute = kit::IsAbsolutePath(name);
  kit::UniqueFd dir(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::string shown = absolute ? "/" : "";
  bool followed = false;
  // What the kernel finds through the last link followed, when that is a special file.
  std::optional<struct stat> special;
  std::string part;
  // The name as the links made it, up to its end, for the message.
  const auto fail = [&](int error) {
    result.error = error;
    result.path = name;
    if (followed) {
      result.path = Joined(shown, part);
      for (const std::string& more : rest) result.path = Joined(result.path, more);
    }
    return std::move(result);
  };
  if (!dir.IsOpen()) return fail(errno);
  if (rest.empty()) return fail(ENOENT);
  for (int hops = 0; !rest.empty();) {
    part = std::move(rest.front());
    rest.pop_front();
    struct stat st {};
    bool found = fstatat(dir.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found) {
      if (errno != ENOENT || !rest.empty()) return fail(errno);
      if (special) {
        st = *special;  // its text names nothing, but the kernel reaches a pipe or the like
        found = true;
      }
    } else if (S_ISLNK(st.st_mode)) {
      if (++hops > kMaxLinkHops) return fail(ELOOP);
      result.refusal = LinkRefusal(Joined(shown, part), st);
      if (!result.refusal.empty()) {
        result.outcome = ResolvedPath::Outcome::kRefused;
        result.path = Joined(shown, part);
        return result;
      }
      std::string target;
      if (!ReadLink(dir.get(), part, st.st_size, target)) return fail(errno);
      if (target.empty()) return fail(ENOENT);
      struct stat through {};
      special.reset();
      if (fstatat(dir.get(), part.c_str(), &through, 0) == 0 && SpecialFile(through))
        special = through;
      followed = true;
      result.throughLink = true;
      if (kit::IsAbsolutePath(target)) {
        dir.Reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!dir.IsOpen()) return fail(errno);
        shown = "/";
      }
      std::deque<std::string> more = Components(target);
      rest.insert(rest.begin(), more.begin(), more.end());
      if (rest.empty()) rest.emplace_back(".");  // a link to "/"
      part.clear();
      continue;
    }
    if (rest.empty()) {
      result.outcome = ResolvedPath::Outcome::kReached;
      result.exists = found;
      result.info = st;
      result.entry = part;
      result.path = followed ? Joined(shown, part) : name;
      result.dir = std::move(dir);
      return result;
    }
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    kit::UniqueFd next(OpenDirectory(dir.get(), part));
    if (!next.IsOpen()) return fail(errno);
    dir = std::move(next);
    shown = Joined(shown, part);
    special.reset();
  }
  return fail(ENOENT);
}

}  // namespace app
