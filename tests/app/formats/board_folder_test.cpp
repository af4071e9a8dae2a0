#include "app/formats/board_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::TempDir;
using test_support::WriteFile;

std::string Board(const std::string& name) { return "2.00\r\n" + name + "\r\n"; }

TEST(BoardOrderLessTest, FoldsAsciiLettersThenComparesBytes) {
  // Each name before the next.
  const std::vector<std::string> ordered = {
      "",      "1.dir", "[x]", "_",     "A.DIR", "a.dir", "ab",
      "B.dir", "b.dir", "c",   "C.DIR", "z",     "\x7f",  "\xc3\xa9.dir",
  };
  for (size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_TRUE(BoardOrderLess(ordered[i], ordered[i + 1]))
        << ordered[i] << " < " << ordered[i + 1];
    EXPECT_FALSE(BoardOrderLess(ordered[i + 1], ordered[i])) << ordered[i + 1];
  }
  EXPECT_FALSE(BoardOrderLess("a.dir", "a.dir"));
}

// A folder of boards among files that are none: each kind of entry the reading passes over.
class BoardFolderTest : public ::testing::Test {
 protected:
  BoardFolderTest() {
    WriteFile(Path("b.dir"), Board("Second"));
    WriteFile(Path("A.DIR"), Board("First"));
    WriteFile(Path("c.DIR"), "2.00\nUnix lines\n");
    WriteFile(Path("notes.txt"), "not a board\r\n");
    WriteFile(Path("empty.dir"), "");
    WriteFile(Path("old.dir"), "1.00\r\nOld\r\n");
    // The program's own copies hold "2.00" too; a folder's edit must never write over them.
    WriteFile(Path("b.dir~plv"), Board("Recovery copy"));
    WriteFile(Path("b.dir.save"), Board("Kept edits"));
    WriteFile(Path("b.dir.save.12"), Board("Kept edits again"));
    WriteFile(Path("x.saved"), Board("Saved, an ordinary name"));
    WriteFile(Path("x.save.dir"), Board("Save, in an ordinary name"));
    mkdir(Path("sub").c_str(), 0755);
    WriteFile(Path("sub/inner.dir"), Board("Inner"));
    mkfifo(Path("pipe.dir").c_str(), 0644);
    [[maybe_unused]] int linked = symlink("b.dir", Path("linked.dir").c_str());
    linked = symlink("sub", Path("to-sub").c_str());
    linked = symlink("nowhere", Path("dangling.dir").c_str());
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // The boards' paths and names (field 1), in the order they were handed over.
  std::vector<std::pair<std::string, std::string>> Read(const std::string& folder,
                                                        FolderReading& reading) {
    std::vector<std::pair<std::string, std::string>> boards;
    reading = ForEachBoard(folder, [&](const std::string& path, LoadedFile&& file) {
      boards.emplace_back(path, kit::TrimRight(file.document.record.Field(1)));
    });
    return boards;
  }

  TempDir folder_;
};

TEST_F(BoardFolderTest, HandsOverEachBoardInNameOrderAndCountsTheFilesLeftOut) {
  FolderReading reading;
  const auto boards = Read(folder_.path(), reading);
  ASSERT_EQ(reading.outcome, FolderReading::Outcome::kRead) << reading.refusal;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {Path("A.DIR"), "First"},
      {Path("b.dir"), "Second"},
      {Path("c.DIR"), "Unix lines"},
      {Path("linked.dir"), "Second"},  // a link of the user's own is followed
      {Path("x.save.dir"), "Save, in an ordinary name"},
      {Path("x.saved"), "Saved, an ordinary name"},
  };
  EXPECT_EQ(boards, expected);
  // notes.txt, empty.dir, old.dir, pipe.dir, dangling.dir and the three copies; not the
  // folders sub and to-sub.
  EXPECT_EQ(reading.leftOut, 8u);
}

TEST_F(BoardFolderTest, APathHasOneSlashWhateverTheFolderEndsWith) {
  FolderReading reading;
  const auto boards = Read(folder_.path() + "/", reading);
  ASSERT_FALSE(boards.empty());
  EXPECT_EQ(boards[0].first, Path("A.DIR"));
}

TEST_F(BoardFolderTest, TheWorkingFolderIsReadAsDot) {
  test_support::ScratchDir scratch;
  WriteFile("x.dir", Board("Here"));
  FolderReading reading;
  const auto boards = Read(".", reading);
  EXPECT_EQ(boards, (std::vector<std::pair<std::string, std::string>>{{"./x.dir", "Here"}}));
}

TEST_F(BoardFolderTest, AFolderThatCannotBeReadIsNamedWithTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {Path("none"), "cannot read " + Path("none") + ": No such file or directory"},
      {Path("b.dir"), "cannot read " + Path("b.dir") + ": Not a directory"},
  };
  for (const auto& [folder, refusal] : cases) {
    FolderReading reading;
    EXPECT_TRUE(Read(folder, reading).empty()) << folder;
    EXPECT_EQ(reading.outcome, FolderReading::Outcome::kNotRead) << folder;
    EXPECT_EQ(reading.refusal, refusal);
  }
}

TEST_F(BoardFolderTest, AnUnreadableFolderIsNotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  chmod(Path("sub").c_str(), 0);
  FolderReading reading;
  Read(Path("sub"), reading);
  EXPECT_EQ(reading.outcome, FolderReading::Outcome::kNotRead);
  EXPECT_EQ(reading.refusal, "cannot read " + Path("sub") + ": Permission denied");
  chmod(Path("sub").c_str(), 0755);
}

// A board read through a folder's link is known to lie behind one, as loading it by its whole
// name would say: saved by that name as loaded, it is not taken for a name that became a link.
TEST_F(BoardFolderTest, BoardsReadThroughALinkedFolderAreSavedThroughIt) {
  TempDir elsewhere;
  const std::string linked = elsewhere.Path("boards");
  ASSERT_EQ(symlink(folder_.path().c_str(), linked.c_str()), 0);
  int saved = 0;
  ForEachBoard(linked, [&](const std::string& path, LoadedFile&& file) {
    SaveChecks checks;
    checks.expected = &file.stamp;
    const SaveResult result = SaveDirectoryFile(path, file.document, {}, checks);
    EXPECT_TRUE(result.Saved()) << path << ": " << result.reason;
    saved += result.Saved() ? 1 : 0;
  });
  EXPECT_EQ(saved, 6);  // as the folder's own reading hands over
}

}  // namespace
}  // namespace app
