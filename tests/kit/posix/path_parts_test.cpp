/*
 * Checks the helpers that take POSIX paths apart and join them, purely as text: the paths named
 * here need not exist. The tables concentrate on the edges, such as empty strings, the root, and
 * doubled or trailing slashes.
 */
#include "kit/posix/path_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

TEST(PathParts, DirectoryOfAPath) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {
      {"/home/ann/PLV.DIR", "/home/ann"},
      {"/PLV.DIR", "/"},
      {"PLV.DIR", "."},
      {"dir/PLV.DIR", "dir"},
      {"a/b/", "a/b"},
      {"", "."},
  };
  // The result is the text before the last slash, so "a/b/" gives "a/b" and not "a". The root
  // keeps its slash, and a path without one gives ".".
  for (const auto& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

TEST(PathParts, TheNamesAPathStepsThrough) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(PathNames("/home/ann/PLV.DIR"), (Names{"home", "ann", "PLV.DIR"}));
  // Empty names and "." are skipped, while ".." is kept and not resolved against the name before
  // it.
  EXPECT_EQ(PathNames("a//./b/"), (Names{"a", "b"}));
  EXPECT_EQ(PathNames("../x"), (Names{"..", "x"}));
  EXPECT_EQ(PathNames(".x/.."), (Names{".x", ".."}));
  EXPECT_EQ(PathNames("/"), Names{});
  EXPECT_EQ(PathNames(""), Names{});
}

// Every entry in order, the empty ones too (at either end and between two colons).
TEST(PathParts, AColonListGivesEveryEntry) {
  using Entries = std::vector<std::string>;
  EXPECT_EQ(PathList("/usr/bin:/bin"), (Entries{"/usr/bin", "/bin"}));
  // Four colons make five entries; by the same count the empty list below has one empty entry, not
  // none.
  EXPECT_EQ(PathList(":/bin::x:"), (Entries{"", "/bin", "", "x", ""}));
  EXPECT_EQ(PathList("/bin"), Entries{"/bin"});
  EXPECT_EQ(PathList(""), Entries{""});
}

TEST(PathParts, ANameInADirectoryHasOneSlashBetween) {
  EXPECT_EQ(InDirectory("/etc/xdg", "plv-edit/BBSFLAGS"), "/etc/xdg/plv-edit/BBSFLAGS");
  EXPECT_EQ(InDirectory("/etc/xdg/", "BBSFLAGS"), "/etc/xdg/BBSFLAGS");
  EXPECT_EQ(InDirectory("/", "BBSFLAGS"), "/BBSFLAGS");
  // An empty name still gets its slash.
  EXPECT_EQ(InDirectory("/opt/plv", ""), "/opt/plv/");
}

TEST(PathParts, OnlyAPathFromTheRootIsAbsolute) {
  EXPECT_TRUE(IsAbsolutePath("/"));
  EXPECT_TRUE(IsAbsolutePath("/bin/sh"));
  EXPECT_FALSE(IsAbsolutePath(""));
  EXPECT_FALSE(IsAbsolutePath("bin/sh"));
  EXPECT_FALSE(IsAbsolutePath("./sh"));
}

}  // namespace
}  // namespace kit
