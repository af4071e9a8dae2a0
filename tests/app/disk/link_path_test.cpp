#include "app/disk/link_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ScratchDir;
using test_support::WriteFile;

class LinkPathTest : public ::testing::Test {
 protected:
  static void Link(const std::string& target, const std::string& name) {
    ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << name;
  }
  ScratchDir dir;
};

TEST_F(LinkPathTest, NamesAreFollowedToTheFileTheyLeadTo) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  WriteFile("sub/file", "x");
  Link("sub/file", "direct");
  Link("direct", "chain");
  Link("missing", "dangling");
  Link("../sub/file", "sub/up");
  const struct {
    const char* name;
    const char* path;
    const char* entry;
    bool exists;
  } cases[] = {
      {"sub/file", "sub/file", "file", true},
      {"direct", "sub/file", "file", true},
      {"chain", "sub/file", "file", true},
      {"sub/up", "sub/../sub/file", "file", true},  // as the steps were taken
      {"dangling", "missing", "missing", false},    // the file a save would create
      {"new", "new", "new", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResolvedPath r = ResolvePath(c.name);
    EXPECT_TRUE(r.Reached()) << r.error << " " << r.refusal;
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.entry, c.entry);
    EXPECT_EQ(r.exists, c.exists);
    EXPECT_TRUE(r.dir.IsOpen());
    if (c.exists) {
      EXPECT_TRUE(S_ISREG(r.info.st_mode));
    }
  }
}

TEST_F(LinkPathTest, StepsThatCannotBeTakenSayWhy) {
  Link("loop-b", "loop-a");
  Link("loop-a", "loop-b");
  WriteFile("plain", "x");
  const struct {
    const char* name;
    int error;
  } cases[] = {{"loop-a", ELOOP}, {"plain/below", ENOTDIR}, {"absent/below", ENOENT}, {"", ENOENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResolvedPath r = ResolvePath(c.name);
    EXPECT_FALSE(r.Reached());
    EXPECT_EQ(r.error, c.error);
  }
}

// The rule for links in directories others may write; the follower is whoever runs the test.
TEST(LinkRefusal, AnotherUsersLinkInASharedStickyDirectoryIsNotFollowed) {
  constexpr uid_t kOther = 65534, kThird = 65533;
  struct stat shared {};
  shared.st_mode = S_IFDIR | 01777;
  shared.st_uid = kOther;
  struct stat link {};
  link.st_uid = kThird;
  EXPECT_EQ(LinkRefusal("/tmp/x", shared, link),
            "the symbolic link /tmp/x belongs to another user in a sticky world-writable "
            "directory, so it is not followed");
  link.st_uid = geteuid();
  EXPECT_EQ(LinkRefusal("/tmp/x", shared, link), "") << "the follower's own link";
  link.st_uid = kOther;
  EXPECT_EQ(LinkRefusal("/tmp/x", shared, link), "") << "the directory owner's link";
  shared.st_mode = S_IFDIR | 0755;
  shared.st_uid = geteuid();
  link.st_uid = kThird;
  EXPECT_EQ(LinkRefusal("/home/x", shared, link), "") << "a directory of the follower's own";
}

}  // namespace
}  // namespace app
