// Saving a file's whole content, decided per save: replaced by a renamed new file where that
// file can stand in for the old one exactly (then a crash leaves the old or the new file), else
// rewritten in place through the one descriptor. The name is followed once, and the check for
// changes by another program and the write then act on the same directory and file, locked
// against another copy of the program saving the same file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "app/disk/file_stamp.h"
#include "app/disk/folder_flush.h"

namespace app {

// How a save ended. The first value is a failure, so a result nobody filled in is never
// taken for a save.
enum class SaveOutcome {
  kFailed,         // not written (or what was written put back as far as can be); see reason
  kChangedOnDisk,  // not written: the file is not what the caller expected; see seen
  kSaved,          // the name holds the bytes, written now
  kAlreadySaved,   // the file held these very bytes already, so nothing was written
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kFailed;
  std::string reason;  // when kFailed: what went wrong, in the C library's words where it has them
  std::string target;  // when kFailed through a symbolic link: the file it leads to
  FileStamp seen;      // when kChangedOnDisk: what the file was when looked at

  // Whether the name now holds the bytes, written by this save or already there.
  bool Saved() const {
    return outcome == SaveOutcome::kSaved || outcome == SaveOutcome::kAlreadySaved;
  }
};

// A failed save for the given reason.
inline SaveResult SaveFailure(std::string reason) {
  SaveResult result;
  result.reason = std::move(reason);
  return result;
}

// A save that wrote the bytes.
inline SaveResult SaveSuccess() {
  SaveResult result;
  result.outcome = SaveOutcome::kSaved;
  return result;
}

struct SaveChecks {
  // What the file must still be; null writes whatever is there. A name it shows reached
  // without a symbolic link must not lead through one now.
  const FileStamp* expected = nullptr;
  // Called once the checks passed, right before the file is written.
  std::function<void()> beforeWriting;
  // How long to wait for another program's lock on the file (a save takes milliseconds).
  std::chrono::milliseconds lockWait{10000};
  // The program's state directory (absolute), where a recovery copy goes when the file's
  // directory takes none; empty for none.
  std::string stateDir;
  // Whether a new file renamed into place has its folder flushed by the save or by the caller.
  FolderFlush folderFlush = FolderFlush::kEachSave;
};

// Makes name hold exactly bytes. A symbolic link is followed and the file it points to is
// written (the link stays), under the rule of link_path.h; refuses, writing nothing, a target
// that is not a regular file or that has no write bit, and a name that leads through a link
// where checks.expected shows none. Not written (kChangedOnDisk, with seen)
// when the file differs from checks.expected, nor (kAlreadySaved) when it holds the bytes
// already. A file that cannot be replaced, or whose stand-in finds no room, is rewritten in
// place after a recovery copy of its old bytes is made (in_place.h). On failure the original is as
// it was (as far as can be done in place) and no temporary file is left behind.
SaveResult SaveFile(const std::string& name, const std::string& bytes, const SaveChecks& checks);

}  // namespace app
