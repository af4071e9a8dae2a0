// Writing a file by replacing it: the new bytes go into a temporary file beside it, which is
// renamed over the name, so a crash at any moment leaves the old file or the new one. Done
// only when the new file can stand in for the old one exactly.
#pragma once

#include <sys/stat.h>

#include <string>

#include "app/disk/folder_flush.h"
#include "kit/posix/unique_fd.h"

namespace app {

struct StandInResult {
  // Nothing is done in any but kDone; the first value is a failure, so an unset result is one.
  enum class Outcome {
    kFailed,         // a step failed; see error
    kNoRoom,         // the new file did not fit (ENOSPC, EDQUOT; see error): in place may
    kCannotStandIn,  // a new file could not be the old one exactly, or could not take its name
    kNameTaken,      // a new file's name was taken meanwhile
    kDone,           // the name now holds the new bytes
  };
  Outcome outcome = Outcome::kFailed;
  int error = 0;  // errno when kFailed or kNoRoom
};

// Replaces entry of dir, the file open as old (with fstat info), when a new file there can
// keep its single name, owner, group, mode and extended attributes, and the directory lets
// a file be renamed (it is not append-only).
// The folder is flushed after the rename unless flush leaves that to the caller.
StandInResult ReplaceExisting(int dir, const std::string& entry, int old, const struct stat& info,
                              const std::string& bytes, FolderFlush flush = FolderFlush::kEachSave);

// A stand-in holding the new bytes and the old file's attributes, not yet flushed or renamed:
// what a save of many files makes for each before it flushes them all together.
struct PreparedStandIn {
  StandInResult result;  // kDone: ready, in fd and name; anything else: nothing is left
  kit::UniqueFd fd;
  std::string name;
  bool flushed = false;  // the caller has flushed fd already
};

// ReplaceExisting's first half: the stand-in for entry of dir, filled and with its writeback
// started, but neither flushed nor renamed.
PreparedStandIn PrepareReplacement(int dir, int old, const struct stat& info,
                                   const std::string& bytes);

// ReplaceExisting's second half: flushes the prepared stand-in (unless it was) and renames it
// over entry; it is removed on any failure.
StandInResult FinishReplacement(int dir, PreparedStandIn& prepared, const std::string& entry,
                                FolderFlush flush);

// Removes a prepared stand-in that is not to take the name.
void AbandonReplacement(int dir, PreparedStandIn& prepared);

// Creates entry of dir with the bytes and mode (less the umask), unless something is there; in
// an append-only directory, where nothing can be renamed, directly under its name.
StandInResult CreateNew(int dir, const std::string& entry, const std::string& bytes, mode_t mode,
                        FolderFlush flush = FolderFlush::kEachSave);

}  // namespace app
