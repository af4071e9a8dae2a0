#include "app/run/file_words.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ScratchDir;
using test_support::WriteFile;
using Outcome = FileTargets::Outcome;
using Words = std::vector<std::string>;

std::string Shown(const Words& words) {
  std::string shown;
  for (const std::string& w : words) shown += "[" + w + "]";
  return shown;
}

// a.dir and b.dir exist, "c d.dir" and " lead.dir" too (names with a blank), "My" is a folder,
// "link" a dangling symbolic link, "-x" a file named like an option.
class FileWordsTest : public ::testing::Test {
 protected:
  FileWordsTest() {
    for (const char* name : {"a.dir", "b.dir", "c d.dir", " lead.dir", "lead.dir", "-x"})
      WriteFile(name, "2.00\r\n");
    mkdir("My", 0755);
    [[maybe_unused]] const int linked = symlink("nowhere", "link");
  }
  ScratchDir dir;
};

struct Case {
  Words words;
  bool literal;
  Outcome outcome;
  Words names;  // the one file, or the boards' words
  int status = 0;
};

TEST_F(FileWordsTest, WordsNameOneFileOrSeveralOrAreRefused) {
  const Case cases[] = {
      // No word is the default file, with or without "--".
      {{}, false, Outcome::kOneFile, {"PLV.DIR"}},
      {{}, true, Outcome::kOneFile, {"PLV.DIR"}},
      {{"a.dir"}, false, Outcome::kOneFile, {"a.dir"}},
      {{"new.dir"}, true, Outcome::kOneFile, {"new.dir"}},
      // Literal: a leading blank is part of the name, and words are never joined.
      {{" lead.dir"}, true, Outcome::kOneFile, {" lead.dir"}},
      {{" new.dir"}, true, Outcome::kOneFile, {" new.dir"}},
      {{"c", "d.dir"}, true, Outcome::kRefused, {}, 1},
      // Not literal: the seed's rule, except a name that exists as written.
      {{" lead.dir"}, false, Outcome::kOneFile, {" lead.dir"}},
      {{"  new.dir"}, false, Outcome::kOneFile, {"new.dir"}},
      {{"c", "d.dir"}, false, Outcome::kOneFile, {"c d.dir"}},
      {{"  c", "d.dir"}, false, Outcome::kOneFile, {"c d.dir"}},
      {{"My", "BBS.DIR"}, false, Outcome::kOneFile, {"My BBS.DIR"}},
      {{"new", "board.dir"}, false, Outcome::kOneFile, {"new board.dir"}},
      {{" ", " "}, false, Outcome::kOneFile, {"PLV.DIR"}},
      // An empty or blank word is no name when each word is one.
      {{""}, true, Outcome::kRefused, {}, 2},
      {{" \t"}, true, Outcome::kRefused, {}, 2},
      {{"a.dir", ""}, true, Outcome::kRefused, {}, 2},
      // A pattern that matched nothing, whatever the rule.
      {{"*.dir"}, false, Outcome::kRefused, {}, 1},
      {{"*.dir"}, true, Outcome::kRefused, {}, 1},
      {{"x?.dir"}, true, Outcome::kRefused, {}, 1},
      {{"[ab].DIR"}, false, Outcome::kRefused, {}, 1},
      {{"a.dir", "*.DIR"}, true, Outcome::kRefused, {}, 1},
      // A folder, or several existing files and folders, are boards.
      {{"My"}, false, Outcome::kBoards, {"My"}},
      {{"My"}, true, Outcome::kBoards, {"My"}},
      {{"a.dir", "b.dir"}, false, Outcome::kBoards, {"a.dir", "b.dir"}},
      {{"b.dir", "My", "a.dir"}, true, Outcome::kBoards, {"b.dir", "My", "a.dir"}},
      {{"link", "a.dir"}, true, Outcome::kBoards, {"link", "a.dir"}},  // a link is a file
      // A word naming nothing among several existing files.
      {{"a.dir", "new.dir"}, false, Outcome::kRefused, {}, 1},
      {{"new.dir", "b.dir"}, false, Outcome::kRefused, {}, 1},
      {{"a.dir", "new.dir"}, true, Outcome::kRefused, {}, 1},
      {{"My", "new.dir"}, true, Outcome::kRefused, {}, 1},
      {{"-x"}, true, Outcome::kOneFile, {"-x"}},
  };
  for (const Case& c : cases) {
    const FileTargets targets = ReadFileWords(c.words, c.literal);
    const std::string shown = Shown(c.words) + (c.literal ? " literal" : "");
    ASSERT_EQ(targets.outcome, c.outcome) << shown << ": " << targets.refusal;
    if (c.outcome == Outcome::kOneFile) {
      EXPECT_EQ(Words{targets.file}, c.names) << shown;
    } else if (c.outcome == Outcome::kBoards) {
      EXPECT_EQ(targets.boards, c.names) << shown;
    } else {
      EXPECT_EQ(targets.status, c.status) << shown;
      EXPECT_FALSE(targets.refusal.empty()) << shown;
    }
  }
}

TEST_F(FileWordsTest, RefusalsNameTheWordEscaped) {
  struct Message {
    Words words;
    std::string refusal;
  } messages[] = {
      {{"*.dir"}, "no file matches '*.dir'"},
      {{"*\033.dir"}, "no file matches '*\\033.dir'"},
      {{""}, "an empty FILE word names no file"},
      {{"a.dir", "new\033.dir"},
       "new\\033.dir does not exist; several FILE words each name an existing file or folder"},
  };
  for (const Message& m : messages)
    EXPECT_EQ(ReadFileWords(m.words, true).refusal, m.refusal) << Shown(m.words);
}

TEST_F(FileWordsTest, APatternThatNamesAFileIsThatFile) {
  WriteFile("*.dir", "2.00\r\n");
  const FileTargets targets = ReadFileWords({"*.dir"}, true);
  EXPECT_EQ(targets.outcome, Outcome::kOneFile);
  EXPECT_EQ(targets.file, "*.dir");
}

TEST(JoinedFileNameTest, JoinsTheWordsWithoutLeadingBlanks) {
  const std::pair<Words, std::string> cases[] = {
      {{}, "PLV.DIR"},
      {{""}, "PLV.DIR"},
      {{" \t "}, "PLV.DIR"},
      {{"  mybbs.dir"}, "mybbs.dir"},
      {{"\t \tMyBbs.Dir"}, "MyBbs.Dir"},
      {{"mybbs.dir  "}, "mybbs.dir  "},
      {{"my", "bbs.dir"}, "my bbs.dir"},
      {{"", "x.dir"}, "x.dir"},
      {{"a\tb"}, "a\tb"},
  };
  for (const auto& [words, name] : cases) EXPECT_EQ(JoinedFileName(words), name) << Shown(words);
}

}  // namespace
}  // namespace app
