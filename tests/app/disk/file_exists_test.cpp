/*
 * Checks FileExists against real directory trees: a name, whose last part may hold * or ?, is
 * found when a regular file, or a link to one, fits it. One test walks a table of cases, building
 * each tree in a numbered directory of its own and asking for a single name there. The other asks
 * for bare names, which depend on the process's working directory, so it moves there and back.
 */
#include "app/disk/file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/temp_dir.h"

namespace app {
namespace {

class FileExistsTest : public ::testing::Test {
 protected:
  test_support::TempDir temp_;
  // Built from temp_, so it must stay declared after it: members are initialised in declaration
  // order.
  const std::string dir_ = temp_.path();
};

struct Case {
  const char* what;
  std::vector<std::string> files;  // regular files to create
  std::vector<std::string> dirs;
  std::vector<std::pair<std::string, std::string>> links;  // name, target
  std::string name;                                        // relative to the case's own directory
  bool expected;
};

TEST_F(FileExistsTest, MatchesRegularFilesOnly) {
  // 120 + 4 = 124 characters. One case creates only the first 79 of them and expects no match,
  // which catches a lookup that cuts the name there.
  const std::string longName = std::string(120, 'n') + ".DIR";
  const Case cases[] = {
      {"plain file", {"PLV.DIR"}, {}, {}, "PLV.DIR", true},
      {"nothing there", {}, {}, {}, "PLV.DIR", false},
      {"directory of that name", {}, {"PLV.DIR"}, {}, "PLV.DIR", false},
      {"only a directory matches", {}, {"PLV.DIR"}, {}, "*.DIR", false},
      {"star matches a file", {"X.DIR"}, {"PLV.DIR"}, {}, "*.DIR", true},
      {"letter case kept", {"X.DIR"}, {}, {}, "*.dir", false},
      {"hidden file under star", {".hidden"}, {}, {}, "*", true},
      {"hidden file under *.DIR", {".PLV.DIR"}, {}, {}, "*.DIR", true},
      {"question mark is one character", {"AB.DIR"}, {}, {}, "?.DIR", false},
      {"question mark", {"A.DIR"}, {}, {}, "?.DIR", true},
      {"brackets are literal", {"a[1].dir"}, {}, {}, "a[1]*", true},
      {"brackets are no class", {"a1.dir"}, {}, {}, "a[1]*", false},
      {"backslash is literal", {"a\\b"}, {}, {}, "a\\*", true},
      {"link to a file", {"T"}, {}, {{"L.DIR", "T"}}, "L*", true},
      {"link to a file, exact", {"T"}, {}, {{"L.DIR", "T"}}, "L.DIR", true},
      {"dangling link", {}, {}, {{"L.DIR", "none"}}, "L*", false},
      {"link to a directory", {}, {"D"}, {{"L.DIR", "D"}}, "L*", false},
      {"whole long name", {longName}, {}, {}, longName, true},
      {"long name is not cut", {longName.substr(0, 79)}, {}, {}, longName, false},
      {"wildcards only in the last part", {"D1/x"}, {"D1"}, {}, "D?/x", false},
      {"file inside a directory", {"D1/x.dir"}, {"D1"}, {}, "D1/*.dir", true},
      {"missing directory", {}, {}, {}, "nodir/*", false},
      {"name ending in a slash", {}, {"D1"}, {}, "D1/", false},
      {"empty name", {"x"}, {}, {}, "", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Numbered from 1, so that no case's files can match another's pattern.
    const std::string base = dir_ + "/" + std::to_string(++n);
    ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
    // Directories come before files, as ofstream creates no parent: D1/x needs D1.
    for (const auto& d : c.dirs) ASSERT_EQ(mkdir((base + "/" + d).c_str(), 0755), 0);
    for (const auto& f : c.files) std::ofstream(base + "/" + f) << "x";
    // A link keeps its target as written, so "T" resolves beside the link and "none" dangles.
    for (const auto& [name, target] : c.links)
      ASSERT_EQ(symlink(target.c_str(), (base + "/" + name).c_str()), 0);
    // An empty name is passed on empty; joined to base it would ask for the case's directory
    // instead.
    const std::string name = c.name.empty() ? "" : base + "/" + c.name;
    EXPECT_EQ(FileExists(name), c.expected) << c.what << ": " << c.name;
  }
}

TEST_F(FileExistsTest, NameWithoutDirectoryLooksInTheCurrentOne) {
  std::ofstream(dir_ + "/X.DIR") << "x";
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  // All three answers are taken before the working directory, shared by the whole process, is put
  // back.
  const bool star = FileExists("*.DIR"), plain = FileExists("X.DIR"), other = FileExists("*.CFG");
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(star);
  EXPECT_TRUE(plain);
  EXPECT_FALSE(other);
}

}  // namespace
}  // namespace app
