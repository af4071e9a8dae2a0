/*
 * Builds one-line messages about saves that failed or were cut short, with file names passed
 * through kit::Printable first. RecoveryCopyNote and RecoveryCopyNotes differ in how they look up
 * the copy and share NoteOf for the wording. KeepEdits writes a file before it reports where the
 * edits went.
 */
#include "app/formats/save_message.h"

#include <cerrno>
#include <cstring>

#include "app/disk/in_place.h"
#include "app/disk/side_file.h"
#include "kit/posix/write_all.h"
#include "kit/text/printable.h"

namespace app {

std::string CannotWriteMessage(const std::string& name, const SaveResult& saved) {
  std::string shown = kit::Printable(name);
  if (!saved.target.empty()) shown += " (a link to " + kit::Printable(saved.target) + ")";
  return "cannot write " + shown + ": " + kit::Printable(saved.reason);
}

namespace {

std::string NoteOf(const std::string& copy, const std::string& name) {
  // An empty copy name gives an empty note, so a caller can test for nothing to say.
  if (copy.empty()) return {};
  return kit::Printable(copy) + " holds " + kit::Printable(name) +
         " as it was before a save that did not finish";
}

}  // namespace

std::string RecoveryCopyNote(const std::string& name, const std::string& stateDir) {
  return NoteOf(FindRecoveryCopy(name, stateDir), name);
}

std::string RecoveryCopyNotes::Of(const std::string& name) {
  return NoteOf(finder_.Find(name), name);
}

std::string KeepEdits(const std::string& name, const std::string& bytes,
                      const std::string& stateDir) {
  // The callback gives 0 or errno, read right after WriteAll fails, before another call can
  // overwrite it.
  const SideFile kept = MakeSideFileFor(
      name, stateDir, kKeptEditsSuffix,
      [&bytes](int fd) { return kit::WriteAll(fd, bytes) ? 0 : errno; }, true);
  const std::string shown = kit::Printable(name);
  switch (kept.outcome) {
    case SideFile::Outcome::kMade:
      return "the edits to " + shown + " are kept in " + kit::Printable(kept.shown);
    case SideFile::Outcome::kNameTaken:
      return "the edits to " + shown + " are lost: every name for them is taken";
    // Only this outcome goes on to the line behind the switch, which reads kept.error.
    case SideFile::Outcome::kFailed:
      break;
  }
  return "the edits to " + shown + " are lost: " + std::strerror(kept.error);
}

}  // namespace app
