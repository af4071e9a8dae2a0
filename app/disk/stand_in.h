// Writing a file by replacing it: the new bytes go into a temporary file beside it, which is
// renamed over the name, so a crash at any moment leaves the old file or the new one. Done
// only when the new file can stand in for the old one exactly.
#pragma once

#include <sys/stat.h>

#include <string>

#include "app/disk/folder_flush.h"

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

// Creates entry of dir with the bytes and mode (less the umask), unless something is there; in
// an append-only directory, where nothing can be renamed, directly under its name.
StandInResult CreateNew(int dir, const std::string& entry, const std::string& bytes, mode_t mode,
                        FolderFlush flush = FolderFlush::kEachSave);

}  // namespace app
