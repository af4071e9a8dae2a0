#include "app/help/help_program.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "app/disk/safe_place.h"
#include "app/help/content_digest.h"

namespace app {

namespace {

#ifdef MFD_EXEC
constexpr unsigned kMfdExec = MFD_EXEC;
#else
constexpr unsigned kMfdExec = 0x10U;  // newer kernels may make memory files unrunnable without it
#endif

// The kernel reads this much of a file to find its "#!" line.
constexpr size_t kHashBangBytes = 256;

int OpenNoFollow(int dirFd, const char* name, int flags) {
  int fd;
  do fd = openat(dirFd, name, flags | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int NewMemoryFile() {
  const int fd = memfd_create(kHelpProgramName, MFD_CLOEXEC | MFD_ALLOW_SEALING | kMfdExec);
  if (fd >= 0 || errno != EINVAL) return fd;
  return memfd_create(kHelpProgramName, MFD_CLOEXEC | MFD_ALLOW_SEALING);  // kernel before 6.3
}

// Copies what file holds into a new memory file and seals it against every change; -1 when
// the file turns out larger than a help program may be (it may have grown since its size was
// looked at) or the copy fails.
int SealedCopy(int file) {
  kit::UniqueFd copy(NewMemoryFile());
  if (!copy.IsOpen()) return -1;
  off_t copied = 0;
  for (;;) {
    const ssize_t n =
        sendfile(copy.get(), file, nullptr, static_cast<size_t>(kLargestHelpProgram + 1 - copied));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    copied += n;
    if (copied > kLargestHelpProgram) return -1;
  }
  if (fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    return -1;
  return copy.Release();
}

std::string FirstBytes(int fd) {
  std::string bytes(kHashBangBytes, '\0');
  const ssize_t n = pread(fd, bytes.data(), bytes.size(), 0);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

}  // namespace

bool InterpreterIsAbsolute(const std::string& firstBytes) {
  if (firstBytes.compare(0, 2, "#!") != 0) return true;
  const size_t start = firstBytes.find_first_not_of(" \t", 2);
  return start != std::string::npos && firstBytes[start] == '/';
}

HelpProgram HelpProgram::Open(const std::string& name) {
  HelpProgram program;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return program;
  const kit::UniqueFd dirFd(OpenNoFollow(AT_FDCWD, ".", O_RDONLY | O_DIRECTORY));
  if (!dirFd.IsOpen()) return program;
  struct stat dir {};
  if (fstat(dirFd.get(), &dir) != 0 || !KeepsStrangersOut(dir)) return program;

  // O_NONBLOCK: a FIFO put under the name must not hang the start-up; it fails the check below.
  kit::UniqueFd file(OpenNoFollow(dirFd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (!file.IsOpen()) return program;
  struct stat info {};
  // The size on the open file, before anything is read: a huge one costs no time.
  if (fstat(file.get(), &info) != 0 || !OnlyUserOrRootMayWrite(info) ||
      info.st_size > kLargestHelpProgram)
    return program;
  kit::UniqueFd copy(SealedCopy(file.get()));
  if (!copy.IsOpen() || !InterpreterIsAbsolute(FirstBytes(copy.get()))) return program;
  struct stat copied {};
  if (fstat(copy.get(), &copied) != 0) return program;
  info.st_size = copied.st_size;  // the user is told of what runs
  std::optional<std::string> digest = ContentDigest(copy.get());
  if (!digest) return program;

  program.fd_ = std::move(copy);
  program.info_ = info;
  program.path_ = std::string(cwd) + (cwd[1] == '\0' ? "" : "/") + name;
  program.digest_ = std::move(*digest);
  return program;
}

}  // namespace app
