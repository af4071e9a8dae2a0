#include "app/disk/file_replace.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

constexpr uid_t kOwner = 65534;       // the file's owner in the tests of other users' files
constexpr uid_t kEditor = 65533;      // an ordinary user who edits it
constexpr gid_t kSharedGroup = 4242;  // a group both are in

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// Runs body in a child with the user's ids (and the shared group); true when it returned true.
bool AsUser(uid_t uid, const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const gid_t groups[] = {kSharedGroup};
    if (setgroups(1, groups) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An access ACL as the kernel stores it: the owner rw-, user 65534 r--, the group r--, mask r--,
// others ---.
std::string AccessAcl() {
  std::string blob;
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) blob += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);  // the format's version
  const struct {
    std::uint16_t tag, perm;
    std::uint32_t id;
  } entries[] = {{0x01, 6, ~0u}, {0x02, 4, 65534}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
  for (const auto& e : entries) put(e.tag, 2), put(e.perm, 2), put(e.id, 4);
  return blob;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string() : std::string(value, static_cast<size_t>(n));
}

// A save with no expectation of what the file is; a recovery copy that cannot go beside the
// file goes to stateDir.
SaveResult ReplaceFile(const std::string& name, const std::string& bytes,
                       const std::string& stateDir = {}) {
  SaveChecks checks;
  checks.stateDir = stateDir;
  return SaveFile(name, bytes, checks);
}

class FileSave : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.Path(name); }
  test_support::TempDir temp_;
  const std::string dir_ = temp_.path();
  const std::string bytes_ = "2.00\r\nNew Board\r\n";
};

// The save keeps the file what it was: a renamed new file only where it carries every name,
// owner, mode and attribute of the old one, else the same inode written in place.
TEST_F(FileSave, TheFileKeepsItsNamesModeAndAttributes) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> setUp;
    bool sameInode;
    std::function<void(const std::string&, const struct stat&)> check;
  } cases[] = {
      {"a plain file is replaced", [](const std::string&) {}, false,
       [](const std::string& path, const struct stat& before) {
         EXPECT_EQ(StatOf(path).st_mode, before.st_mode);
       }},
      {"a second name sees the save",
       [&](const std::string& path) { link(path.c_str(), Path("second").c_str()); }, true,
       [&](const std::string&, const struct stat&) {
         EXPECT_EQ(ReadFile(Path("second")), bytes_);
         EXPECT_EQ(StatOf(Path("second")).st_nlink, 2u);
         unlink(Path("second").c_str());
       }},
      {"a user attribute is kept",
       [](const std::string& path) {
         ASSERT_EQ(setxattr(path.c_str(), "user.origin", "card", 4, 0), 0) << strerror(errno);
       },
       false,
       [](const std::string& path, const struct stat&) {
         EXPECT_EQ(Attribute(path, "user.origin"), "card");
       }},
      {"an ACL is kept and the mode not widened",
       [](const std::string& path) {
         const std::string acl = AccessAcl();
         ASSERT_EQ(setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
             << strerror(errno);
       },
       false,
       [](const std::string& path, const struct stat& before) {
         EXPECT_EQ(Attribute(path, "system.posix_acl_access"), AccessAcl());
         EXPECT_EQ(StatOf(path).st_mode & 07777, before.st_mode & 07777);
         EXPECT_EQ(before.st_mode & 0777, 0640u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("x.dir");
    WriteFile(path, "2.00\r\nOld Board, a longer line\r\n", 0644);
    c.setUp(path);
    const struct stat before = StatOf(path);
    const SaveResult result = ReplaceFile(path, bytes_);
    ASSERT_TRUE(result.Saved()) << result.reason;
    EXPECT_EQ(ReadFile(path), bytes_);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino == before.st_ino, c.sameInode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    c.check(path, before);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"x.dir"});
    unlink(path.c_str());
  }
}

// An ordinary user cannot give a new file another owner, nor create one in a directory they
// may not write: the file they may write is written in place, owner, group and mode as they
// were, and nothing else appears beside it.
TEST_F(FileSave, AnotherUsersFileAndAClosedDirectoryAreWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::string dir;  // under the scratch directory, owned by root
    mode_t dirMode;
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    uid_t editor;
  } cases[] = {
      {"another owner's group-writable file", "shared", 0777, kOwner, kSharedGroup, 0664, kEditor},
      {"a file in a directory the user may not write", "closed", 0755, kEditor, kEditor, 0644,
       kEditor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = Path(c.dir), path = dir + "/x.dir";
    ASSERT_EQ(mkdir(dir.c_str(), c.dirMode), 0);
    ASSERT_EQ(chmod(dir.c_str(), c.dirMode), 0);
    WriteFile(path, "2.00\r\nOld Board, a longer line\r\n", c.fileMode);
    ASSERT_EQ(chown(path.c_str(), c.fileOwner, c.fileGroup), 0);
    // The editor's own state directory, for the recovery copy a closed directory cannot take.
    const std::string state = Path(std::string(c.dir) + "-state");
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(chown(state.c_str(), c.editor, c.editor), 0);
    const struct stat before = StatOf(path);
    EXPECT_TRUE(AsUser(c.editor, [&] { return ReplaceFile(path, bytes_, state).Saved(); }));
    EXPECT_EQ(ReadFile(path), bytes_);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.fileOwner);
    EXPECT_EQ(after.st_gid, c.fileGroup);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"x.dir"});
    EXPECT_EQ(Entries(state), std::set<std::string>{}) << "the recovery copy is gone";
  }
}

// A write by anyone but root clears the set-user-ID and set-group-ID bits of the file written;
// the new file that takes the name gets them after its bytes, so a user's save keeps them.
TEST_F(FileSave, AUsersSaveKeepsTheSetIdBits) {
  const bool root = geteuid() == 0;
  const uid_t editor = root ? kEditor : geteuid();
  const std::string dir = Path("own"), path = dir + "/x.dir";
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  if (root) {
    ASSERT_EQ(chown(dir.c_str(), editor, editor), 0);
  }
  for (const mode_t mode : {04755u, 02755u, 06750u}) {
    SCOPED_TRACE(testing::Message() << std::oct << mode);
    WriteFile(path, "2.00\r\nOld Board\r\n", 0644);
    if (root) {
      ASSERT_EQ(chown(path.c_str(), editor, editor), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    const struct stat before = StatOf(path);
    const auto save = [&] { return ReplaceFile(path, bytes_).Saved(); };
    EXPECT_TRUE(root ? AsUser(editor, save) : save());
    EXPECT_EQ(ReadFile(path), bytes_);
    const struct stat after = StatOf(path);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"x.dir"});
  }
}

// Sets or clears a directory's append-only attribute; false where the file system has none.
bool SetAppendOnly(const std::string& dir, bool on) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) close(fd);
  return done;
}

// In an append-only directory nothing can be renamed or removed: an existing file is written
// in place and a new one under its own name, and no temporary file is left there.
TEST_F(FileSave, AnAppendOnlyDirectoryGetsNoTemporaryFile) {
  const std::string dir = Path("log"), existing = dir + "/x.dir", created = dir + "/new.dir";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  WriteFile(existing, "2.00\r\nOld Board, a longer line\r\n");
  const ino_t inode = StatOf(existing).st_ino;
  if (!SetAppendOnly(dir, true)) GTEST_SKIP() << "needs root and a file system with chattr +a";
  const bool savedExisting = ReplaceFile(existing, bytes_, Path("state")).Saved();
  const bool savedNew = ReplaceFile(created, bytes_).Saved();
  ASSERT_TRUE(SetAppendOnly(dir, false));
  EXPECT_TRUE(savedExisting);
  EXPECT_TRUE(savedNew);
  EXPECT_EQ(ReadFile(existing), bytes_);
  EXPECT_EQ(StatOf(existing).st_ino, inode);
  EXPECT_EQ(ReadFile(created), bytes_);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"new.dir", "x.dir"}));
  EXPECT_EQ(Entries(Path("state")), std::set<std::string>{}) << "the recovery copy is gone";
}

// A write in place that fails part way (a file size limit below the new text) puts the old
// bytes back and says why; a file without any write bit is refused even to root.
TEST_F(FileSave, AFailedSaveLeavesTheFileAsItWas) {
  const std::string path = Path("x.dir"), old = "2.00\r\nOld\r\n";
  WriteFile(path, old);
  ASSERT_EQ(link(path.c_str(), Path("second").c_str()), 0);  // so that it is written in place
  const std::string longer = "2.00\r\n" + std::string(200, 'n') + "\r\n";
  const test_support::ChildEnd end = test_support::RunUnderFileSizeLimit(100, [&] {
    const SaveResult result = ReplaceFile(path, longer);
    return !result.Saved() && result.reason == std::strerror(EFBIG);
  });
  ASSERT_TRUE(end.exited) << "killed by signal " << end.signal;
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(ReadFile(path), old);

  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const SaveResult readOnly = ReplaceFile(path, longer);
  EXPECT_FALSE(readOnly.Saved());
  EXPECT_EQ(readOnly.reason, std::strerror(EACCES));
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Entries(dir_), (std::set<std::string>{"second", "x.dir"}));
}

// A save of the very bytes the file holds writes nothing: no new inode, no new time, no other
// file, whether the file would be replaced or written in place.
TEST_F(FileSave, TheBytesTheFileHoldsAreNotWrittenAgain) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a file written in place" : "a file replaced");
    const std::string path = Path(linked ? "linked.dir" : "single.dir");
    WriteFile(path, bytes_);
    if (linked) {
      ASSERT_EQ(link(path.c_str(), Path("second").c_str()), 0);
    }
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    const struct stat before = StatOf(path);
    const std::set<std::string> entries = Entries(dir_);
    EXPECT_EQ(ReplaceFile(path, bytes_, Path("state")).outcome, SaveOutcome::kAlreadySaved);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Any write, even of the same bytes, would move the change time.
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(Entries(dir_), entries);
  }
}

// On a full disk the stand-in finds no room: an edit that fits over the old text is written in
// place (its recovery copy going to the state directory, on another disk), and one that does
// not fit there either leaves the old text and says why.
TEST_F(FileSave, AFullDiskStillTakesAnEditThatFitsInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const std::string disk = Path("disk"), path = disk + "/x.dir";
  ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0)
    GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  WriteFile(path, "2.00\r\nOld Board, a longer line\r\n");
  {
    const int filler = open((disk + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
  }
  const ino_t inode = StatOf(path).st_ino;
  const std::set<std::string> entries = {"filler", "x.dir"};

  const SaveResult fits = ReplaceFile(path, bytes_, Path("state"));
  EXPECT_EQ(fits.outcome, SaveOutcome::kSaved) << fits.reason;
  EXPECT_EQ(ReadFile(path), bytes_);
  EXPECT_EQ(StatOf(path).st_ino, inode);
  EXPECT_EQ(Entries(disk), entries);

  const std::string tooLong = "2.00\r\n" + std::string(6000, 'n') + "\r\n";
  const SaveResult full = ReplaceFile(path, tooLong, Path("state"));
  EXPECT_EQ(full.outcome, SaveOutcome::kFailed);
  EXPECT_EQ(full.reason, std::strerror(ENOSPC));
  EXPECT_EQ(ReadFile(path), bytes_);
  EXPECT_EQ(Entries(disk), entries);
  EXPECT_EQ(Entries(Path("state")), std::set<std::string>{}) << "the recovery copy is gone";
}

// A lock another program holds and keeps is waited for only so long: the save then fails and
// says why, the file untouched; once it lets go the save goes ahead.
TEST_F(FileSave, ALockHeldOnIsWaitedForOnlySoLong) {
  const std::string path = Path("x.dir"), old = "2.00\r\nOld\r\n";
  WriteFile(path, old);
  const int other = open(path.c_str(), O_RDWR);  // another open file description: another holder
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
  SaveChecks checks;
  checks.lockWait = std::chrono::milliseconds(100);
  const SaveResult held = SaveFile(path, bytes_, checks);
  EXPECT_FALSE(held.Saved());
  EXPECT_EQ(held.reason, "another program holds a lock on the file");
  EXPECT_EQ(ReadFile(path), old);
  close(other);
  EXPECT_TRUE(SaveFile(path, bytes_, checks).Saved());
  EXPECT_EQ(ReadFile(path), bytes_);
}

// What a file holds now, as a save expects it.
FileStamp StampOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return FileStamp::Of(st, ReadFile(path));
}

// Races, each run a hundred times: the outcome must never be wrong once.

// Another user flips a link between two files while the save runs: whatever it checked is
// what it writes. Expecting a's bytes, it writes a or, having seen b, asks; b is never written.
TEST_F(FileSave, ALinkFlippedDuringTheSaveNeverSendsTheWriteElsewhere) {
  const std::string a = Path("a.dir"), b = Path("b.dir"), link = Path("x.dir");
  const std::string oldA = "2.00\r\nA\r\n", oldB = "2.00\r\nB\r\n";
  WriteFile(a, oldA);
  const FileStamp expected = StampOf(a);
  ASSERT_EQ(symlink("a.dir", link.c_str()), 0);
  const pid_t flipper = fork();
  ASSERT_GE(flipper, 0);
  if (flipper == 0) {
    const std::string next = Path("next");
    for (int i = 0;; ++i) {
      symlink(i % 2 ? "a.dir" : "b.dir", next.c_str());
      rename(next.c_str(), link.c_str());
    }
  }
  int wrong = 0, saved = 0, asked = 0;
  SaveChecks checks;
  checks.expected = &expected;
  for (int round = 0; round < 100; ++round) {
    WriteFile(a, oldA);
    WriteFile(b, oldB);
    const SaveResult result = SaveFile(link, bytes_, checks);
    const std::string nowA = ReadFile(a), nowB = ReadFile(b);
    if (result.Saved()) {
      ++saved;
      wrong += nowA != bytes_ || nowB != oldB;
    } else {
      asked += result.outcome == SaveOutcome::kChangedOnDisk;
      wrong += nowA != oldA || nowB != oldB;
    }
  }
  kill(flipper, SIGKILL);
  waitpid(flipper, nullptr, 0);
  EXPECT_EQ(wrong, 0) << saved << " saved, " << asked << " asked";
}

// Two copies of the program answer Y at the same moment, both expecting the file as loaded:
// one saves, the other waits for it and then sees the change, replaced or written in place.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): both copies' steps in order
TEST_F(FileSave, OfTwoSavesAtOnceTheSecondSeesTheFirst) {
  const std::string path = Path("x.dir"), original = "2.00\r\nOld\r\n";
  int wrong = 0;
  for (int round = 0; round < 100; ++round) {
    const bool inPlace = round % 2 == 1;
    unlink(Path("second").c_str());
    WriteFile(path, original);
    if (inPlace) link(path.c_str(), Path("second").c_str());
    const FileStamp expected = StampOf(path);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t copies[2];
    const std::string texts[2] = {"2.00\r\nFirst\r\n", "2.00\r\nSecond copy\r\n"};
    for (int i = 0; i < 2; ++i) {
      copies[i] = fork();
      if (copies[i] == 0) {
        close(start[1]);
        char go;
        if (read(start[0], &go, 1) != 0) _exit(9);  // both start when the pipe closes
        SaveChecks checks;
        checks.expected = &expected;
        const SaveResult result = SaveFile(path, texts[i], checks);
        _exit(result.Saved() ? 0 : result.outcome == SaveOutcome::kChangedOnDisk ? 3 : 1);
      }
    }
    close(start[0]);
    close(start[1]);
    int outcome[2];
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      waitpid(copies[i], &status, 0);
      outcome[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const bool oneEach =
        (outcome[0] == 0 && outcome[1] == 3) || (outcome[0] == 3 && outcome[1] == 0);
    const std::string now = ReadFile(path);
    wrong += !oneEach || now != texts[outcome[0] == 0 ? 0 : 1];
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace app
