// Writing a file in place: the new bytes over the old ones, so the file keeps its inode, every
// name, its owner, mode, ACL and attributes. Not proof against a crash midway, so used only
// where replacing could not keep the file what it was, and only after the old bytes are safe
// in a recovery copy; what was written is read back before it counts as saved.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

#include "app/disk/locked_file.h"
#include "app/disk/read_back.h"
#include "app/disk/side_file.h"
#include "app/disk/sync_file.h"
#include "kit/posix/unique_fd.h"

namespace app {

// The recovery copy's suffix: beside the file as NAME~plv, or in the state directory.
inline constexpr char kRecoverySuffix[] = "~plv";

struct InPlaceResult {
  enum class Outcome {
    kFailed,             // a step failed (see error); the old bytes are back as far as could be
    kNotKept,            // the file system did not keep what was written; old bytes put back
    kNoRecoveryCopy,     // nothing written: no recovery copy could be made (see error)
    kRecoveryCopyThere,  // nothing written: an earlier recovery copy is in the way
    kMoved,              // nothing written: the name no longer leads to the locked file
    kWritten,            // the file holds the bytes, read back to be sure
  };
  Outcome outcome = Outcome::kFailed;
  int error = 0;
  // The recovery copy in the way, or the one left because the old bytes could not be put back
  // (read back as they were); empty otherwise.
  std::string recoveryCopy;
};

// Rewrites the locked file, entry of places.dir, to hold bytes: a recovery copy of its old bytes
// first (a side file, see side_file.h, with kRecoverySuffix), then the new bytes through a
// descriptor of its own that was never read from (some file systems write where the handle last
// read), read back through another, and the recovery copy removed once the file is as it
// should be. sync flushes the file (tests give one that fails).
InPlaceResult SaveInPlace(const SidePlaces& places, const LockedFile& file,
                          const std::string& bytes, int (*sync)(int) = SyncFile);

// The recovery copy an interrupted rewrite of name left, beside the file or in stateDir, as
// the user may name it; empty when there is none (or name leads to no file under the link
// rule).
std::string FindRecoveryCopy(const std::string& name, const std::string& stateDir);

// FindRecoveryCopy for many files, mostly of a few folders: the state directory is opened
// once, and a folder's way once for the files of it that come one after another.
class RecoveryCopyFinder {
 public:
  explicit RecoveryCopyFinder(std::string stateDir) : stateDir_(std::move(stateDir)) {}
  std::string Find(const std::string& name);

 private:
  std::string stateDir_;
  bool stateLooked_ = false;
  kit::UniqueFd state_;        // the state directory, when there is one
  bool folderLooked_ = false;  // whether folder_ is the folder of the last name looked at
  std::string folder_;
  kit::UniqueFd folderFd_;  // folder_ reached under the link rule (O_PATH), when it was
  std::string folderShown_;
};

// Writes bytes from offset 0 of fd, syncs them, then shortens the file when they are fewer than
// its oldSize and syncs again; 0, or the errno of the step that failed, after the held old
// bytes (and the old size) were put back as far as possible. sync flushes the file (tests give
// one that fails).
int RewriteInPlace(int fd, const ReadBack& held, off_t oldSize, const std::string& bytes,
                   int (*sync)(int) = SyncFile);

}  // namespace app
