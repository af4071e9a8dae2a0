#include "app/disk/in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "app/disk/link_path.h"
#include "app/disk/private_dir.h"
#include "app/disk/sync_file.h"
#include "kit/posix/path_parts.h"
#include "kit/posix/unique_fd.h"
#include "kit/posix/write_all.h"

namespace app {

namespace {

// Writes all of bytes from the file's start; 0 or the errno of the write that failed.
int WriteFromStart(int fd, const std::string& bytes) {
  if (lseek(fd, 0, SEEK_SET) != 0) return errno;
  return kit::WriteAll(fd, bytes) ? 0 : errno;
}

int Truncate(int fd, off_t size) {
  while (ftruncate(fd, size) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

using Outcome = InPlaceResult::Outcome;

InPlaceResult Result(Outcome outcome, int error = 0, std::string recoveryCopy = {}) {
  return {outcome, error, std::move(recoveryCopy)};
}

// A descriptor for writing entry of dir that no read has moved, when it is still the file info
// describes; else none, errno ENOENT when the name leads elsewhere now.
kit::UniqueFd OpenForWriting(int dir, const std::string& entry, const struct stat& info) {
  kit::UniqueFd fd(openat(dir, entry.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  struct stat now {};
  if (!fd.IsOpen() || fstat(fd.get(), &now) != 0) return kit::UniqueFd();
  if (now.st_dev != info.st_dev || now.st_ino != info.st_ino) {
    errno = ENOENT;
    return kit::UniqueFd();
  }
  return fd;
}

// Copies all of source, from its start, into fd; 0 or the errno of the step that failed.
int CopyWhole(int source, int fd) {
  char block[64 * 1024];
  for (off_t at = 0;;) {
    const ssize_t n = pread(source, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!kit::WriteAll(fd, std::string_view(block, static_cast<size_t>(n)))) return errno;
    at += n;
  }
}

// Puts the old bytes back through a new descriptor (the one that wrote may be what went wrong)
// and tells whether they read back as they were. Not when only the head of a long file is held:
// that over the new text would be neither; the recovery copy has them all.
bool PutBack(const SidePlaces& places, const LockedFile& file, int (*sync)(int)) {
  if (!file.held.Whole()) return false;
  const kit::UniqueFd fd = OpenForWriting(places.dir, places.entry, file.info);
  struct stat now {};
  if (!fd.IsOpen() || fstat(fd.get(), &now) != 0) return false;
  // Written as new bytes over whatever is there now; nothing to fall back to if that fails.
  RewriteInPlace(fd.get(), ReadBack(), now.st_size, file.held.bytes, sync);
  return ReadsBackAs(places.dir, places.entry, file.info, file.held.bytes);
}

}  // namespace

InPlaceResult SaveInPlace(const SidePlaces& places, const LockedFile& file,
                          const std::string& bytes, int (*sync)(int)) {
  const kit::UniqueFd writer = OpenForWriting(places.dir, places.entry, file.info);
  if (!writer.IsOpen())
    return Result(errno == ENOENT || errno == ELOOP ? Outcome::kMoved : Outcome::kFailed, errno);
  const int source = file.fd.get();
  const SideFile copy = MakeSideFile(
      places, kRecoverySuffix, [source](int fd) { return CopyWhole(source, fd); }, false);
  if (copy.outcome == SideFile::Outcome::kNameTaken)
    return Result(Outcome::kRecoveryCopyThere, 0, copy.shown);
  if (copy.outcome != SideFile::Outcome::kMade) return Result(Outcome::kNoRecoveryCopy, copy.error);

  const int error = RewriteInPlace(writer.get(), file.held, file.info.st_size, bytes, sync);
  if (error == 0 && ReadsBackAs(places.dir, places.entry, file.info, bytes)) {
    RemoveSideFile(copy);
    return Result(Outcome::kWritten);
  }
  // A write that failed has put the old bytes back already; one that was not kept puts them
  // back now. Either way the copy goes only when the file reads back as it was.
  const bool restored = error != 0 ? file.held.Whole() && ReadsBackAs(places.dir, places.entry,
                                                                      file.info, file.held.bytes)
                                   : PutBack(places, file, sync);
  const Outcome outcome = error != 0 ? Outcome::kFailed : Outcome::kNotKept;
  if (!restored) return Result(outcome, error, copy.shown);
  RemoveSideFile(copy);
  return Result(outcome, error);
}

std::string FindRecoveryCopy(const std::string& name, const std::string& stateDir) {
  const ResolvedPath place = ResolvePath(name);
  if (place.outcome != ResolvedPath::Outcome::kReached || !place.exists ||
      !S_ISREG(place.info.st_mode))
    return {};
  return FindSideFile({place.dir.get(), place.entry, place.path, stateDir, {}}, kRecoverySuffix);
}

std::string RecoveryCopyFinder::Find(const std::string& name) {
  const std::string folder = kit::DirectoryOf(name);
  const std::vector<std::string> parts = kit::PathNames(name);
  if (parts.empty()) return {};
  if (!folderLooked_ || folder != folder_) {
    folderLooked_ = true;
    folder_ = folder;
    folderFd_.Reset();
    const ResolvedPath place = ResolvePath(folder);
    if (place.Reached() && place.exists && S_ISDIR(place.info.st_mode)) {
      folderFd_.Reset(openat(place.dir.get(), place.entry.c_str(),
                             O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      folderShown_ = place.path;
    }
  }
  struct stat info {};
  const std::string& entry = parts.back();
  // A link, or a folder not reached: the name's own way, link by link.
  if (!folderFd_.IsOpen() ||
      fstatat(folderFd_.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode))
    return FindRecoveryCopy(name, stateDir_);
  if (!stateLooked_ && !stateDir_.empty()) {
    PrivateDir state = OpenPrivateDir(stateDir_, false);
    if (state.outcome == PrivateDir::Outcome::kOpened) state_ = std::move(state.fd);
  }
  stateLooked_ = true;
  // Shown as FindRecoveryCopy shows it: as named, unless links led elsewhere.
  const std::string shown = folderShown_ == folder_ ? name : kit::InDirectory(folderShown_, entry);
  return FindSideFileIn({folderFd_.get(), entry, shown, stateDir_, {}}, kRecoverySuffix,
                        state_.IsOpen() ? state_.get() : -1);
}

int RewriteInPlace(int fd, const ReadBack& held, off_t oldSize, const std::string& bytes,
                   int (*sync)(int)) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  // The new text is on disk before the file is cut short: until then the old bytes held (at
  // least as many as were written) put the whole old file back.
  int error = WriteFromStart(fd, bytes);
  if (error == 0) error = sync(fd);
  bool cut = false;
  if (error == 0 && newSize < oldSize) {
    error = Truncate(fd, newSize);
    cut = error == 0;
    if (error == 0) error = sync(fd);
  }
  // Once cut, a file longer than what is held cannot have its tail back: the new text stays
  // rather than the old head over zeros.
  if (error != 0 && (held.Whole() || !cut)) {
    WriteFromStart(fd, held.bytes);
    if (held.Whole()) Truncate(fd, oldSize);
    sync(fd);
  }
  return error;
}

}  // namespace app
