// The line that says a save failed, the same after the form and on the command line.
#pragma once

#include <string>

#include "app/disk/file_replace.h"
#include "app/disk/in_place.h"

namespace app {

// "cannot write NAME: REASON", naming the file a link leads to; control characters escaped.
std::string CannotWriteMessage(const std::string& name, const SaveResult& saved);

// "COPY holds NAME as it was before a save that did not finish", said at the start of a run on
// a file that an interrupted rewrite in place left a recovery copy of; empty without one.
std::string RecoveryCopyNote(const std::string& name, const std::string& stateDir);

// RecoveryCopyNote for many files, mostly of a few folders, at a few lookups a file.
class RecoveryCopyNotes {
 public:
  explicit RecoveryCopyNotes(const std::string& stateDir) : finder_(stateDir) {}
  std::string Of(const std::string& name);

 private:
  RecoveryCopyFinder finder_;
};

// The suffix of the file that keeps the edits of a run a hangup ended: NAME.save, then
// NAME.save.1, NAME.save.2, ... (nano's names).
inline constexpr char kKeptEditsSuffix[] = ".save";

// Writes bytes, the edits of a run that a hangup or SIGTERM ended, to a new file beside name
// (never over anything: the first free of NAME.save, NAME.save.1, ...), or in stateDir when the
// file's directory takes none; the line that says where they are, or why they could not be
// kept.
std::string KeepEdits(const std::string& name, const std::string& bytes,
                      const std::string& stateDir);

}  // namespace app
