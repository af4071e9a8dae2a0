#include "app/disk/in_place.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "app/disk/side_file.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// A flush that fails with EIO at its failAt-th call (1-based) and succeeds otherwise.
int syncCalls = 0;
int failAt = 0;
int FailingSync(int fd) {
  if (++syncCalls == failAt) return EIO;
  return fsync(fd) == 0 ? 0 : errno;
}

// A write in place that fails at a flush puts the old file back whole where it can: before the
// file is cut short always, and after it when every old byte is held. A file longer than what
// is held keeps the new text once cut, never the old head over zeros.
TEST(RewriteInPlace, AFailedFlushLeavesTheOldFileOrTheNewOneNeverAMix) {
  constexpr size_t kHeld = 1 << 20;
  const std::string small = "2.00\r\nOld Board, a longer line\r\n";
  const std::string big = "2.00\r\n" + std::string(kHeld + 4096, 'z') + "\r\n";
  const std::string shorter = "2.00\r\nNew\r\n";
  const std::string longer = "2.00\r\n" + std::string(100, 'n') + "\r\n";
  struct Case {
    const char* what;
    const std::string& old;
    const std::string& written;
    int failAt;
    const std::string& after;
  } cases[] = {
      {"no failure", big, shorter, 0, shorter},
      {"a long file, the first flush fails", big, shorter, 1, big},
      {"a long file, the flush after the cut fails", big, shorter, 2, shorter},
      {"a held file, the flush after the cut fails", small, shorter, 2, small},
      {"a held file grown, the flush fails", small, longer, 1, small},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Path("x.dir");
    WriteFile(path, c.old);
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const ReadBack held = ReadFromStart(fd, kHeld);
    syncCalls = 0;
    failAt = c.failAt;
    EXPECT_EQ(RewriteInPlace(fd, held, static_cast<off_t>(c.old.size()), c.written, FailingSync),
              c.failAt == 0 ? 0 : EIO);
    close(fd);
    EXPECT_TRUE(ReadFile(path) == c.after)
        << "the file holds " << ReadFile(path).size() << " bytes";
  }
}

// What the recovery copy held when the file's first flush came: what a crash there would leave.
std::string watchedCopy;
std::string copySeen;
int WatchingSync(int fd) {
  if (syncCalls == 0) copySeen = test_support::Exists(watchedCopy) ? ReadFile(watchedCopy) : "";
  return FailingSync(fd);
}

struct Opened {
  kit::UniqueFd dir;
  LockedFile file;
};

Opened LockIn(const TempDir& dir, const std::string& entry, size_t limit) {
  Opened opened;
  opened.dir.Reset(open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  opened.file = LockFile(opened.dir.get(), entry, limit, std::chrono::milliseconds(0));
  return opened;
}

// Before the first new byte the old ones are in NAME~plv beside the file, flushed; the copy
// goes once the file reads back as it should, or as it was after a failure put it back. An
// earlier copy is never written over: nothing is written then.
TEST(SaveInPlace, TheOldBytesAreInARecoveryCopyWhileTheFileIsRewritten) {
  const std::string old = "2.00\r\nOld Board, a longer line\r\n", written = "2.00\r\nNew\r\n";
  using Outcome = InPlaceResult::Outcome;
  struct Case {
    const char* what;
    const char* earlier;  // an earlier recovery copy's bytes, or null for none
    int failAt;
    Outcome outcome;
    const std::string& after;
  } cases[] = {
      {"saved", nullptr, 0, Outcome::kWritten, written},
      {"a flush fails", nullptr, 1, Outcome::kFailed, old},
      {"an earlier copy is there", "earlier", 0, Outcome::kRecoveryCopyThere, old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Path("x.dir");
    watchedCopy = dir.Path("x.dir~plv");
    WriteFile(path, old);
    if (c.earlier) WriteFile(watchedCopy, c.earlier);
    const Opened opened = LockIn(dir, "x.dir", written.size());
    ASSERT_EQ(opened.file.outcome, LockedFile::Outcome::kLocked);
    syncCalls = 0;
    failAt = c.failAt;
    copySeen = "(no flush)";
    const InPlaceResult result =
        SaveInPlace({opened.dir.get(), "x.dir", path, dir.Path("state"), {}}, opened.file, written,
                    WatchingSync);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(ReadFile(path), c.after);
    if (c.earlier) {
      EXPECT_EQ(result.recoveryCopy, watchedCopy);
      EXPECT_EQ(ReadFile(watchedCopy), c.earlier);
      EXPECT_EQ(copySeen, "(no flush)") << "nothing is written";
    } else {
      EXPECT_EQ(copySeen, old);
      EXPECT_FALSE(test_support::Exists(watchedCopy));
    }
  }
}

// A flush after which the file holds other bytes than were written, as on a file system that
// puts writes where it likes: from its spoilFrom-th call (1-based) on, up to spoilTo.
int spoilFrom = 0, spoilTo = 0;
int SpoilingSync(int fd) {
  ++syncCalls;
  if (syncCalls >= spoilFrom && syncCalls <= spoilTo && pwrite(fd, "JUNK", 4, 0) != 4) return errno;
  return fsync(fd) == 0 ? 0 : errno;
}

// What is read back through a new open is what counts: a difference is a failed save, the old
// bytes put back; the recovery copy goes only when they read back right, else it stays and is
// named.
TEST(SaveInPlace, AFileThatDoesNotReadBackAsWrittenIsNotSaved) {
  const std::string old = "2.00\r\nOld Board, a longer line\r\n", written = "2.00\r\nNew\r\n";
  struct Case {
    const char* what;
    int spoilTo;  // the flushes from the first one up to this one spoil the file
    bool restored;
  } cases[] = {
      {"the write is spoilt, putting back is not", 2, true},
      {"putting back is spoilt too", 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Path("x.dir"), copy = dir.Path("x.dir~plv");
    WriteFile(path, old);
    const Opened opened = LockIn(dir, "x.dir", written.size());
    ASSERT_EQ(opened.file.outcome, LockedFile::Outcome::kLocked);
    syncCalls = 0;
    spoilFrom = 1;
    spoilTo = c.spoilTo;
    const InPlaceResult result =
        SaveInPlace({opened.dir.get(), "x.dir", path, dir.Path("state"), {}}, opened.file, written,
                    SpoilingSync);
    EXPECT_EQ(result.outcome, InPlaceResult::Outcome::kNotKept);
    if (c.restored) {
      EXPECT_EQ(ReadFile(path), old);
      EXPECT_EQ(result.recoveryCopy, "");
      EXPECT_FALSE(test_support::Exists(copy));
    } else {
      EXPECT_EQ(result.recoveryCopy, copy);
      EXPECT_EQ(ReadFile(copy), old);
    }
  }
}

// The start of a run finds a recovery copy beside the file or in the state directory, under
// the name made of the file's whole path.
TEST(FindRecoveryCopy, LooksBesideTheFileAndInTheStateDirectory) {
  TempDir dir;
  const std::string state = dir.Path("state");
  ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
  WriteFile(dir.Path("x.dir"), "2.00\r\n");
  WriteFile(dir.Path("y.dir"), "2.00\r\n");
  WriteFile(dir.Path("z.dir"), "2.00\r\n");
  WriteFile(dir.Path("x.dir~plv"), "2.00\r\n");
  const kit::UniqueFd fd(open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  const std::string inState = StateDirName(AbsolutePathOf(fd.get(), "y.dir"), kRecoverySuffix);
  EXPECT_EQ(inState.find('/'), std::string::npos);
  WriteFile(state + "/" + inState, "2.00\r\n");
  EXPECT_EQ(FindRecoveryCopy(dir.Path("x.dir"), state), dir.Path("x.dir~plv"));
  EXPECT_EQ(FindRecoveryCopy(dir.Path("y.dir"), state), state + "/" + inState);
  EXPECT_EQ(FindRecoveryCopy(dir.Path("z.dir"), state), "");
  EXPECT_EQ(FindRecoveryCopy(dir.Path("y.dir"), ""), "");
}

// The finder for many files says what FindRecoveryCopy says of each, in any order of folders,
// through a link to a file and for names relative to the working directory.
TEST(RecoveryCopyFinder, FindsWhatFindRecoveryCopyFindsForEveryFile) {
  test_support::ScratchDir dir;
  const std::string state = dir.Path("state");
  ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
  ASSERT_EQ(mkdir("sub", 0755), 0);
  for (const char* name :
       {"x.dir", "y.dir", "z.dir", "x.dir~plv", "sub/a.dir", "sub/b.dir", "sub/b.dir~plv"})
    WriteFile(name, "2.00\r\n");
  ASSERT_EQ(symlink("sub/b.dir", "link.dir"), 0);
  const kit::UniqueFd fd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  WriteFile(state + "/" + StateDirName(AbsolutePathOf(fd.get(), "y.dir"), kRecoverySuffix),
            "2.00\r\n");
  const std::vector<std::string> names = {
      "x.dir", "y.dir",           "z.dir",    "sub/a.dir", "sub/b.dir",
      "y.dir", dir.Path("x.dir"), "link.dir", "none.dir",  "sub/../y.dir"};
  for (const std::string& stateDir : {state, std::string()}) {
    RecoveryCopyFinder finder(stateDir);
    for (const std::string& name : names)
      EXPECT_EQ(finder.Find(name), FindRecoveryCopy(name, stateDir)) << name << " " << stateDir;
  }
  RecoveryCopyFinder finder(state);
  EXPECT_EQ(finder.Find("sub/b.dir"), "sub/b.dir~plv");  // not only both empty
  EXPECT_NE(finder.Find("y.dir"), "");
}

}  // namespace
}  // namespace app
