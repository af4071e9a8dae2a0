#include "app/disk/file_replace.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "app/disk/in_place.h"
#include "app/disk/link_path.h"
#include "app/disk/locked_file.h"
#include "app/disk/stand_in.h"
#include "kit/posix/ignored_signal.h"

namespace app {

namespace {

// Enough for a file swapped now and then; a name that changes on every look is given up on.
constexpr int kMaxLooks = 10;
// A new directory file may be read and written by all whom the umask lets, as editors make them.
constexpr mode_t kNewFileMode = 0666;

SaveResult Failure(int error) { return SaveFailure(std::strerror(error)); }

SaveResult Changed(FileStamp seen, const ResolvedPath& place) {
  SaveResult result;
  result.outcome = SaveOutcome::kChangedOnDisk;
  result.seen = std::move(seen);
  result.seen.throughLink = place.throughLink;
  return result;
}

// A name reached directly when it was loaded (or found missing) that leads through a link now:
// someone who may write a directory on the way put one there, and its target is theirs to
// choose, so it is not written through whoever owns the link.
bool BecameLink(const ResolvedPath& place, const SaveChecks& checks) {
  return checks.expected && !checks.expected->throughLink && place.throughLink;
}

SaveResult Result(SaveOutcome outcome) {
  SaveResult result;
  result.outcome = outcome;
  return result;
}

// A failed save that left the old text in a recovery copy says where it is.
std::string WithRecoveryCopy(const std::string& reason, const std::string& copy) {
  return copy.empty() ? reason : reason + "; the old text is in " + copy;
}

// What a rewrite in place came to; nothing when the name changed meanwhile.
std::optional<SaveResult> InPlaceOutcome(const InPlaceResult& written) {
  switch (written.outcome) {
    case InPlaceResult::Outcome::kWritten:
      return Result(SaveOutcome::kSaved);
    case InPlaceResult::Outcome::kMoved:
      return std::nullopt;
    case InPlaceResult::Outcome::kNotKept:
      return SaveFailure(
          WithRecoveryCopy("the file system did not keep what was written", written.recoveryCopy));
    case InPlaceResult::Outcome::kNoRecoveryCopy:
      return SaveFailure(std::string("no recovery copy of the old text can be made: ") +
                         std::strerror(written.error));
    case InPlaceResult::Outcome::kRecoveryCopyThere:
      return SaveFailure("a recovery copy from an earlier save is in the way: " +
                         written.recoveryCopy);
    case InPlaceResult::Outcome::kFailed:
      break;
  }
  return SaveFailure(WithRecoveryCopy(std::strerror(written.error), written.recoveryCopy));
}

// One look and, when it holds still, the write; nothing when the name changed meanwhile, so
// that it is looked at again.
std::optional<SaveResult> SaveResolved(const ResolvedPath& place, const std::string& bytes,
                                       const SaveChecks& checks) {
  const auto go = [&] {
    if (checks.beforeWriting) checks.beforeWriting();
  };
  const int dir = place.dir.get();
  if (!place.exists) {
    if (checks.expected && !checks.expected->Matches(FileStamp()))
      return Changed(FileStamp(), place);
    go();
    const StandInResult created =
        CreateNew(dir, place.entry, bytes, kNewFileMode, checks.folderFlush);
    switch (created.outcome) {
      case StandInResult::Outcome::kNameTaken:
        return std::nullopt;
      case StandInResult::Outcome::kDone:
        return Result(SaveOutcome::kSaved);
      default:
        return Failure(created.error);
    }
  }
  if (S_ISDIR(place.info.st_mode)) return Failure(EISDIR);
  if (!S_ISREG(place.info.st_mode)) return SaveFailure("Not a regular file");

  const LockedFile file = LockFile(dir, place.entry, bytes.size(), checks.lockWait);
  if (file.outcome == LockedFile::Outcome::kMoved) return std::nullopt;
  if (file.outcome == LockedFile::Outcome::kFailed && file.error == EAGAIN)
    return SaveFailure("another program holds a lock on the file");
  if (file.outcome == LockedFile::Outcome::kFailed) return Failure(file.error);
  // The file already holds these bytes: writing them again would only touch it.
  if (file.held.Whole() && file.held.bytes == bytes) return Result(SaveOutcome::kAlreadySaved);
  if (checks.expected && !checks.expected->Matches(file.stamp)) return Changed(file.stamp, place);
  go();
  const StandInResult replaced =
      ReplaceExisting(dir, place.entry, file.fd.get(), file.info, bytes, checks.folderFlush);
  switch (replaced.outcome) {
    case StandInResult::Outcome::kDone:
      return Result(SaveOutcome::kSaved);
    case StandInResult::Outcome::kCannotStandIn:
    case StandInResult::Outcome::kNoRoom:  // the new text may still fit over the old
      break;
    case StandInResult::Outcome::kFailed:
    case StandInResult::Outcome::kNameTaken:
      return Failure(replaced.error);
  }
  const SidePlaces places{dir, place.entry, place.path, checks.stateDir, {}};
  return InPlaceOutcome(SaveInPlace(places, file, bytes));
}

}  // namespace

SaveResult SaveFile(const std::string& name, const std::string& bytes, const SaveChecks& checks) {
  // A file size limit must surface as a failed write, not kill the program mid-save.
  const kit::IgnoredSignal ignoreFileSize(SIGXFSZ);
  for (int look = 0; look < kMaxLooks; ++look) {
    const ResolvedPath place = ResolvePath(name);
    std::optional<SaveResult> result;
    if (place.outcome == ResolvedPath::Outcome::kRefused)
      result = SaveFailure(place.refusal);
    else if (BecameLink(place, checks))
      result = SaveFailure(name + " became a symbolic link since it was loaded");
    else if (place.outcome == ResolvedPath::Outcome::kFailed)
      result = Failure(place.error);
    else
      result = SaveResolved(place, bytes, checks);
    if (!result) continue;
    if (result->outcome == SaveOutcome::kFailed && place.path != name) result->target = place.path;
    return *result;
  }
  return Failure(EAGAIN);
}

}  // namespace app
