/*
 * Builds real directory trees in a temporary directory and checks which of them OpenPrivateDir
 * opens, creates or refuses. One test varies the mode and owner of a directory on the way, the
 * other the symbolic links and other things the path meets. Success is judged by device and inode,
 * so a path spelled through links counts as equal to the plain one. Cases that need another user's
 * file run only as root, since they change owners.
 */
#include "app/disk/private_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::TempDir;

constexpr uid_t kNobody = 65534;

// Whether dir and the directory the opened descriptor holds are the same one.
bool SameDirectory(const PrivateDir& opened, const std::string& dir) {
  struct stat a {
  }, b{};
  // The descriptor is tested first, so a result that opened nothing compares as false rather than
  // reaching fstat. Inode numbers repeat across file systems, hence the device is compared too.
  return opened.fd.IsOpen() && fstat(opened.fd.get(), &a) == 0 && stat(dir.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

TEST(PrivateDirTest, OpensCreatesOrRefusesByWhoCanChangeTheWay) {
  struct Case {
    const char* what;
    mode_t mode;  // of the directory "way" that the path passes
    uid_t owner;  // -1: the user's own
    bool usable;
  } cases[] = {
      {"private", 0700, static_cast<uid_t>(-1), true},
      {"readable by all", 0755, static_cast<uid_t>(-1), true},
      {"sticky, writable by all", 01777, static_cast<uid_t>(-1), true},
      {"group-writable", 0770, static_cast<uid_t>(-1), false},
      {"writable by all", 0777, static_cast<uid_t>(-1), false},
      {"another user's", 0755, kNobody, false},
      {"another user's, sticky", 01777, kNobody, false},
  };
  for (const Case& c : cases) {
    if (c.owner != static_cast<uid_t>(-1) && geteuid() != 0) continue;  // needs chown
    SCOPED_TRACE(c.what);
    // A fresh tree for each case, so that "new", made by a usable case, is not there for the next.
    TempDir dir;
    const std::string way = dir.Path("way");
    ASSERT_EQ(mkdir(way.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((way + "/there").c_str(), 0700), 0);
    // mkdir's mode is cut by the umask, and chmod's is not: 0777 and the sticky bit need this
    // second call.
    ASSERT_EQ(chmod(way.c_str(), c.mode), 0);
    if (c.owner != static_cast<uid_t>(-1)) {
      ASSERT_EQ(chown(way.c_str(), c.owner, c.owner), 0);
    }

    const PrivateDir existing = OpenPrivateDir(way + "/there", false);
    // Asked before the creating call below, which would make the same path exist.
    const PrivateDir missing = OpenPrivateDir(way + "/new/deeper", false);
    const PrivateDir made = OpenPrivateDir(way + "/new/deeper", true);
    if (c.usable) {
      EXPECT_TRUE(SameDirectory(existing, way + "/there"));
      EXPECT_EQ(missing.outcome, PrivateDir::Outcome::kMissing);
      EXPECT_TRUE(SameDirectory(made, way + "/new/deeper"));
      struct stat info {};
      ASSERT_EQ(stat((way + "/new").c_str(), &info), 0);
      // The mask drops the file type bits. "new" is only a step towards "deeper", yet it must be
      // private as well.
      EXPECT_EQ(info.st_mode & 07777, 0700u);
    } else {
      for (const PrivateDir* refused : {&existing, &missing, &made}) {
        EXPECT_EQ(refused->outcome, PrivateDir::Outcome::kUnsafe);
        // A prefix test: the blank after the path makes sure that the reason names "way" itself
        // and not "way/there".
        EXPECT_EQ(refused->unsafe.rfind(way + " ", 0), 0u) << refused->unsafe;
      }
      EXPECT_NE(access((way + "/new").c_str(), F_OK), 0) << "nothing is made below it";
    }
  }
}

TEST(PrivateDirTest, LinksOnTheWayAreFollowedOnlyWhenTheUsersOrRoots) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.Path("real").c_str(), 0700), 0);
  ASSERT_EQ(symlink("real", dir.Path("mine").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path("real").c_str(), dir.Path("absolute").c_str()), 0);
  // Read from inside "real", this link goes up, into "real" and up again, so it leads to the
  // temporary directory and "real/up/real" is "real".
  ASSERT_EQ(symlink("../real/..", (dir.Path("real") + "/up").c_str()), 0);
  EXPECT_TRUE(SameDirectory(OpenPrivateDir(dir.Path("mine"), false), dir.Path("real")));
  EXPECT_TRUE(SameDirectory(OpenPrivateDir(dir.Path("absolute/"), false), dir.Path("real")));
  EXPECT_TRUE(SameDirectory(OpenPrivateDir(dir.Path("real/up/real"), false), dir.Path("real")));
  EXPECT_TRUE(SameDirectory(OpenPrivateDir(dir.Path("mine/made"), true), dir.Path("real/made")));

  // A link to itself must end in a refusal, even when creating is allowed.
  ASSERT_EQ(symlink("loop", dir.Path("loop").c_str()), 0);
  EXPECT_EQ(OpenPrivateDir(dir.Path("loop"), true).outcome, PrivateDir::Outcome::kUnsafe);
  test_support::WriteFile(dir.Path("file"), "");
  EXPECT_EQ(OpenPrivateDir(dir.Path("file/x"), true).unsafe,
            dir.Path("file") + " is not a directory");
  EXPECT_EQ(OpenPrivateDir("relative", true).outcome, PrivateDir::Outcome::kUnsafe);

  if (geteuid() == 0) {
    ASSERT_EQ(symlink("real", dir.Path("theirs").c_str()), 0);
    // lchown changes the link itself; chown would follow it and give away "real".
    ASSERT_EQ(lchown(dir.Path("theirs").c_str(), kNobody, kNobody), 0);
    const PrivateDir refused = OpenPrivateDir(dir.Path("theirs"), true);
    EXPECT_EQ(refused.unsafe, dir.Path("theirs") + " is a symbolic link of another user");
  }
}

}  // namespace
}  // namespace app
