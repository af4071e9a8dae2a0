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
    EXPECT_EQ(r.outcome, ResolvedPath::Outcome::kReached) << r.error << " " << r.refusal;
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
    EXPECT_EQ(r.outcome, ResolvedPath::Outcome::kFailed);
    EXPECT_EQ(r.error, c.error);
  }
}

// Who may aim the follower through a link: the follower and root only, whoever owns the
// directory the link lies in.
TEST(LinkRefusal, OnlyTheFollowersAndRootsLinksAreFollowed) {
  const uid_t me = geteuid();
  const uid_t other = me == 65534 ? 65533 : 65534;
  const struct {
    const char* what;
    uid_t owner;
    bool followed;
  } cases[] = {{"the follower's own link", me, true},
               {"root's link", 0, true},
               {"another user's link", other, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat link {};
    link.st_mode = S_IFLNK | 0777;
    link.st_uid = c.owner;
    EXPECT_EQ(LinkRefusal("/home/m/x", link),
              c.followed
                  ? ""
                  : "the symbolic link /home/m/x belongs to another user, so it is not followed");
  }
}

// Whether a link was on the way, which the save compares with what the load saw.
TEST_F(LinkPathTest, SaysWhetherALinkWasOnTheWay) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  WriteFile("sub/file", "x");
  Link("sub", "dirlink");
  Link("sub/file", "filelink");
  Link("sub/new", "dangling");
  const struct {
    const char* name;
    bool throughLink;
  } cases[] = {{"sub/file", false}, {"sub/new", false}, {"dirlink/file", true},
               {"filelink", true},  {"dangling", true}, {"dirlink/new", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResolvedPath r = ResolvePath(c.name);
    EXPECT_EQ(r.outcome, ResolvedPath::Outcome::kReached);
    EXPECT_EQ(r.throughLink, c.throughLink);
  }
}

// /dev/stdin on a pipe: the descriptor's link in /proc names "pipe:[N]", no file, yet what it
// leads to is a pipe, and must be known as one rather than as a name where nothing is.
TEST_F(LinkPathTest, ADescriptorsLinkToAPipeIsKnownForWhatItLeadsTo) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  for (const std::string& name :
       {"/proc/self/fd/" + std::to_string(ends[0]), "/dev/fd/" + std::to_string(ends[1])}) {
    SCOPED_TRACE(name);
    const ResolvedPath r = ResolvePath(name);
    EXPECT_EQ(r.outcome, ResolvedPath::Outcome::kReached) << r.error;
    EXPECT_TRUE(r.exists);
    EXPECT_TRUE(S_ISFIFO(r.info.st_mode));
  }
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace app
