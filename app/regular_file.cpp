#include "app/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/link_path.h"

namespace app {

OpenedFile OpenRegularFile(const std::string& name) {
  OpenedFile file;
  using Outcome = OpenedFile::Outcome;
  const auto failed = [&](int error) {
    file.outcome = error == ENOENT ? Outcome::kMissing : Outcome::kFailed;
    file.error = error;
    return file;
  };
  // Links are followed by hand; the file they lead to is then looked at and opened without
  // following one, so no link put there meanwhile is followed either.
  const LinkResolution link = ResolveLinks(name);
  if (!link.refusal.empty()) {
    file.outcome = Outcome::kLinkRefused;
    file.refusal = link.refusal;
    return file;
  }
  if (link.error != 0) return failed(link.error);
  // Looking first means a device or FIFO is never opened at all: opening some devices has
  // effects of its own.
  struct stat seen {};
  if (lstat(link.path.c_str(), &seen) != 0) return failed(errno);
  if (!S_ISREG(seen.st_mode)) {
    file.outcome = Outcome::kNotRegular;
    return file;
  }
  // O_NONBLOCK in case the name was swapped for a FIFO since the look.
  int fd;
  do fd = open(link.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return failed(errno);
  if (fstat(fd, &file.info) != 0) {
    const int error = errno;
    close(fd);
    return failed(error);
  }
  if (!S_ISREG(file.info.st_mode)) {
    close(fd);
    file.outcome = Outcome::kNotRegular;
    return file;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(fd);
    return failed(error);
  }
  file.outcome = Outcome::kOpened;
  file.fd = fd;
  return file;
}

}  // namespace app
