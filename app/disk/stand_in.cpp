#include "app/disk/stand_in.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "app/disk/directory_fd.h"
#include "app/disk/file_attributes.h"
#include "app/disk/sync_file.h"
#include "kit/posix/unique_fd.h"
#include "kit/posix/write_all.h"

namespace app {

namespace {

constexpr int kMaxNameTries = 100;

// A new file of an unused name in dir; never opens an existing file or follows a link.
struct Temporary {
  kit::UniqueFd fd;
  std::string name;
};

// A number for a temporary file's name, hard to guess so that names made ahead in a shared
// directory are seldom in the way. From getrandom(2): std::random_device costs more than the
// rest of a save on some machines (its set-up asks the CPU what it can do), which a run that
// saves a thousand files feels.
unsigned NameNumber(int tries) {
  unsigned number = 0;
  if (getrandom(&number, sizeof number, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof number))
    return number;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned>(now.tv_nsec) ^ static_cast<unsigned>(getpid()) ^
         static_cast<unsigned>(tries) * 2654435761u;
}

Temporary CreateTemporary(int dir, mode_t mode) {
  Temporary temp;
  for (int tries = 0; tries < kMaxNameTries; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, ".plv-edit-%08x.tmp", NameNumber(tries));
    temp.name = name;
    temp.fd.Reset(openat(dir, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (temp.fd.IsOpen() || errno != EEXIST) return temp;
  }
  errno = EEXIST;
  return temp;
}

using Outcome = StandInResult::Outcome;

StandInResult Result(Outcome outcome, int error = 0) { return {outcome, error}; }

// A write that ran out of room is told apart: the caller may still fit the bytes in place.
StandInResult Failure(int error) {
  return Result(error == ENOSPC || error == EDQUOT ? Outcome::kNoRoom : Outcome::kFailed, error);
}

// The name holds the new file: made durable, and done.
StandInResult Done(int dir, FolderFlush flush) {
  if (flush == FolderFlush::kEachSave) SyncDirectory(dir);
  return Result(Outcome::kDone);
}

// Flushes the new file and closes it; 0, or the errno of the step that failed.
int Flush(kit::UniqueFd& fd) {
  if (int error = SyncFile(fd.get()); error != 0) return error;
  return close(fd.Release()) == 0 ? 0 : errno;
}

// Writes bytes into the new file, flushes and closes it; 0, or the errno of the step that failed.
int Fill(kit::UniqueFd& fd, const std::string& bytes) {
  if (!kit::WriteAll(fd.get(), bytes)) return errno;
  return Flush(fd);
}

// Removes the temporary file, its descriptor closed, and gives result.
StandInResult Abandon(int dir, Temporary& temp, StandInResult result) {
  temp.fd.Reset();
  unlinkat(dir, temp.name.c_str(), 0);
  return result;
}

// Flushes the temporary file, which holds the new bytes, and renames it to entry; the temporary
// file goes on any failure. noReplace: only where nothing has the name.
StandInResult Finish(int dir, Temporary& temp, const std::string& entry, bool noReplace,
                     FolderFlush flush) {
  const auto abandon = [&](StandInResult result) { return Abandon(dir, temp, result); };
  if (int error = Flush(temp.fd); error != 0) return abandon(Failure(error));
  int renamed = -1;
  if (noReplace) {
    renamed = renameat2(dir, temp.name.c_str(), dir, entry.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EEXIST) return abandon(Result(Outcome::kNameTaken));
  }
  // Where the file system cannot refuse to replace (EINVAL), a plain rename.
  if (renamed != 0 && (!noReplace || errno == EINVAL))
    renamed = renameat(dir, temp.name.c_str(), dir, entry.c_str());
  if (renamed != 0) {
    const int error = errno;
    // Replacing is not allowed here, or the name is a mount point: the caller writes in place.
    if (!noReplace && (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV))
      return abandon(Result(Outcome::kCannotStandIn));
    return abandon(Failure(error));
  }
  return Done(dir, flush);
}

// Where no temporary file can be renamed, the new file is written under its own name; a write
// that fails leaves it there, short, as nothing can be removed.
StandInResult CreateDirectly(int dir, const std::string& entry, const std::string& bytes,
                             FolderFlush flush, mode_t mode) {
  kit::UniqueFd fd(
      openat(dir, entry.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!fd.IsOpen()) return errno == EEXIST ? Result(Outcome::kNameTaken) : Failure(errno);
  if (int error = Fill(fd, bytes); error != 0) return Failure(error);
  return Done(dir, flush);
}

}  // namespace

StandInResult ReplaceExisting(int dir, const std::string& entry, int old, const struct stat& info,
                              const std::string& bytes, FolderFlush flush) {
  // A second name would keep the old bytes; a directory the user may not write takes no new
  // file.
  if (info.st_nlink != 1 || !TakesNewNames(dir)) return Result(Outcome::kCannotStandIn);
  // Created for its owner only; the old file's owner, attributes and bits come once the bytes
  // are in, since a write by anyone but root clears the set-user-ID and set-group-ID bits: so
  // the check that the new file is exact holds for the file that takes the name.
  Temporary temp = CreateTemporary(dir, 0600);
  if (!temp.fd.IsOpen())
    return errno == EACCES || errno == EPERM ? Result(Outcome::kCannotStandIn) : Failure(errno);
  if (!kit::WriteAll(temp.fd.get(), bytes)) return Abandon(dir, temp, Failure(errno));
  const AttributesCopied copied = CopyAttributes(old, info, temp.fd.get());
  if (copied.outcome != AttributesCopied::Outcome::kExact)
    return Abandon(dir, temp,
                   copied.outcome == AttributesCopied::Outcome::kFailed
                       ? Failure(copied.error)
                       : Result(Outcome::kCannotStandIn));
  return Finish(dir, temp, entry, false, flush);
}

StandInResult CreateNew(int dir, const std::string& entry, const std::string& bytes, mode_t mode,
                        FolderFlush flush) {
  if (AppendOnlyDirectory(dir)) return CreateDirectly(dir, entry, bytes, flush, mode);
  Temporary temp = CreateTemporary(dir, mode);
  if (!temp.fd.IsOpen()) return Failure(errno);
  if (!kit::WriteAll(temp.fd.get(), bytes)) return Abandon(dir, temp, Failure(errno));
  return Finish(dir, temp, entry, true, flush);
}

}  // namespace app
