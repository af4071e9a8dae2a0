#include "app/disk/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace app {

namespace {

// What a file system or a user without the right says when it cannot keep an owner, a mode or
// an attribute: no such operation here, or not allowed to this user.
bool CannotKeep(int error) {
  return error == EPERM || error == EACCES || error == ENOSYS || error == ENOTSUP;
}

using Copied = AttributesCopied::Outcome;

AttributesCopied Outcome(int error) {
  if (error == 0) return {Copied::kExact, 0};
  if (CannotKeep(error)) return {Copied::kNotKept, 0};
  return {Copied::kFailed, error};
}

// The names of fd's extended attributes; none where the file system keeps none.
int ListNames(int fd, std::vector<std::string>& names) {
  std::string list;
  for (;;) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
    list.assign(static_cast<size_t>(size), '\0');
    const ssize_t n = flistxattr(fd, list.data(), list.size());
    if (n >= 0) {
      list.resize(static_cast<size_t>(n));
      break;
    }
    if (errno != ERANGE) return errno;  // ERANGE: one was added meanwhile
  }
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find('\0', at);
    names.push_back(list.substr(at, end - at));
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return 0;
}

int ReadValue(int fd, const std::string& name, std::string& value) {
  for (;;) {
    const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return errno;
    value.assign(static_cast<size_t>(size), '\0');
    const ssize_t n = fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (n >= 0) {
      value.resize(static_cast<size_t>(n));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// The new file's attributes become exactly the old one's: what it got at its creation (a
// default ACL of the directory, a label) and the old file lacks goes.
int CopyExtended(int from, int to) {
  std::vector<std::string> theirs, ours;
  if (int error = ListNames(from, theirs); error != 0) return error;
  if (int error = ListNames(to, ours); error != 0) return error;
  for (const std::string& name : ours)
    if (std::find(theirs.begin(), theirs.end(), name) == theirs.end() &&
        fremovexattr(to, name.c_str()) != 0)
      return errno;
  std::string value;
  for (const std::string& name : theirs) {
    if (int error = ReadValue(from, name, value); error != 0) return error;
    if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  return 0;
}

}  // namespace

AttributesCopied CopyAttributes(int from, const struct stat& old, int to) {
  struct stat now {};
  if (fstat(to, &now) != 0) return Outcome(errno);
  // The owner first: changing it clears set-user-ID bits and file capabilities.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(to, old.st_uid, old.st_gid) != 0)
    return Outcome(errno);
  if (int error = CopyExtended(from, to); error != 0) return Outcome(error);
  // After the ACL, whose mask the group bits then set again to what the old file had.
  if (fchmod(to, old.st_mode & 07777) != 0) return Outcome(errno);
  // Some file systems accept an owner or a mode and keep neither.
  if (fstat(to, &now) != 0) return Outcome(errno);
  const bool same = now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
                    (now.st_mode & 07777) == (old.st_mode & 07777);
  return {same ? Copied::kExact : Copied::kNotKept, 0};
}

}  // namespace app
