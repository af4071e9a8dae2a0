#include "app/disk/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "app/disk/held_save.h"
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

// What a stand-in's outcome comes to: where it could not take the name, or ran out of room (the
// new text may still fit over the old), the locked file is rewritten in place. Nothing when the
// name changed meanwhile.
std::optional<SaveResult> AfterStandIn(const StandInResult& replaced, const ResolvedPath& place,
                                       const LockedFile& file, const std::string& bytes,
                                       const SaveChecks& checks) {
  switch (replaced.outcome) {
    case StandInResult::Outcome::kDone:
      return Result(SaveOutcome::kSaved);
    case StandInResult::Outcome::kCannotStandIn:
    case StandInResult::Outcome::kNoRoom:
      break;
    case StandInResult::Outcome::kFailed:
    case StandInResult::Outcome::kNameTaken:
      return Failure(replaced.error);
  }
  const SidePlaces places{place.dir.get(), place.entry, place.path, checks.stateDir, {}};
  return InPlaceOutcome(SaveInPlace(places, file, bytes));
}

// One look and, when it holds still, the write; nothing when the name changed meanwhile, so
// that it is looked at again.
// With held, a stand-in is only written, and held holds it with the lock.
std::optional<SaveResult> SaveResolved(const ResolvedPath& place, const std::string& bytes,
                                       const SaveChecks& checks, HeldSave* held) {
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

  LockedFile file = LockFile(dir, place.entry, bytes.size(), checks.lockWait);
  if (file.outcome == LockedFile::Outcome::kMoved) return std::nullopt;
  if (file.outcome == LockedFile::Outcome::kFailed && file.error == EAGAIN)
    return SaveFailure("another program holds a lock on the file");
  if (file.outcome == LockedFile::Outcome::kFailed) return Failure(file.error);
  // The file already holds these bytes: writing them again would only touch it.
  if (file.held.Whole() && file.held.bytes == bytes) return Result(SaveOutcome::kAlreadySaved);
  if (checks.expected && !checks.expected->Matches(file.stamp)) return Changed(file.stamp, place);
  go();
  StandInResult replaced;
  if (held) {
    held->standIn = PrepareReplacement(dir, file.fd.get(), file.info, bytes);
    if (held->Held()) {
      held->file = std::move(file);
      return SaveSuccess();
    }
    replaced = held->standIn.result;
  } else {
    replaced =
        ReplaceExisting(dir, place.entry, file.fd.get(), file.info, bytes, checks.folderFlush);
  }
  return AfterStandIn(replaced, place, file, bytes, checks);
}

// SaveFile's looks, until one holds still; with held, as SaveFileHeld.
SaveResult Save(const std::string& name, const std::string& bytes, const SaveChecks& checks,
                HeldSave* held) {
  // A file size limit must surface as a failed write, not kill the program mid-save.
  const kit::IgnoredSignal ignoreFileSize(SIGXFSZ);
  for (int look = 0; look < kMaxLooks; ++look) {
    ResolvedPath place = ResolvePath(name);
    std::optional<SaveResult> result;
    if (place.outcome == ResolvedPath::Outcome::kRefused)
      result = SaveFailure(place.refusal);
    else if (BecameLink(place, checks))
      result = SaveFailure(name + " became a symbolic link since it was loaded");
    else if (place.outcome == ResolvedPath::Outcome::kFailed)
      result = Failure(place.error);
    else
      result = SaveResolved(place, bytes, checks, held);
    if (!result) continue;
    if (result->outcome == SaveOutcome::kFailed && place.path != name) result->target = place.path;
    if (held && held->Held()) held->place = std::move(place);
    return *result;
  }
  return Failure(EAGAIN);
}

// Whether entry of dir is still the file locked, as it was when locked: a program that takes
// no lock may have written it, or put another file under the name.
bool StillTheLockedFile(const ResolvedPath& place, const LockedFile& file) {
  struct stat now {};
  return fstatat(place.dir.get(), place.entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == file.info.st_dev && now.st_ino == file.info.st_ino;
}

}  // namespace

SaveResult SaveFile(const std::string& name, const std::string& bytes, const SaveChecks& checks) {
  return Save(name, bytes, checks, nullptr);
}

SaveResult SaveFileHeld(const std::string& name, const std::string& bytes, const SaveChecks& checks,
                        HeldSave& held) {
  return Save(name, bytes, checks, &held);
}

SaveResult FinishHeldSave(HeldSave& held, const std::string& name, const std::string& bytes,
                          const SaveChecks& checks) {
  const kit::IgnoredSignal ignoreFileSize(SIGXFSZ);
  const ResolvedPath& place = held.place;
  const int dir = place.dir.get();
  const auto drop = [&](SaveResult result) {
    AbandonReplacement(dir, held.standIn);
    held = HeldSave();
    return result;
  };
  // Another file under the name: its save starts over, with every check.
  if (!StillTheLockedFile(place, held.file)) {
    drop({});
    return SaveFile(name, bytes, checks);
  }
  const ReadBack now = ReadFromStart(held.file.fd.get(), std::max(bytes.size(), kComparedBytes));
  struct stat info {};
  if (now.outcome == ReadBack::Outcome::kFailed) return drop(Failure(now.error));
  if (fstat(held.file.fd.get(), &info) != 0) return drop(Failure(errno));
  if (now.Whole() && now.bytes == bytes) return drop(Result(SaveOutcome::kAlreadySaved));
  const bool small = now.Whole() && now.bytes.size() <= kComparedBytes;
  FileStamp stamp = FileStamp::Of(info, small ? std::optional(now.bytes) : std::nullopt);
  if (checks.expected && !checks.expected->Matches(stamp))
    return drop(Changed(std::move(stamp), place));

  StandInResult replaced;
  if (held.flushError != 0) {
    AbandonReplacement(dir, held.standIn);
    const int error = held.flushError;
    replaced = {error == ENOSPC || error == EDQUOT ? StandInResult::Outcome::kNoRoom
                                                   : StandInResult::Outcome::kFailed,
                error};
  } else {
    replaced = FinishReplacement(dir, held.standIn, place.entry, checks.folderFlush);
  }
  std::optional<SaveResult> result = AfterStandIn(replaced, place, held.file, bytes, checks);
  const std::string path = place.path;
  held = HeldSave();
  if (!result) return SaveFile(name, bytes, checks);
  if (result->outcome == SaveOutcome::kFailed && path != name) result->target = path;
  return *result;
}

}  // namespace app
