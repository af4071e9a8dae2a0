#include "app/run/file_words.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ScratchDir;
using test_support::WriteFile;

// a.dir and b.dir exist, "c d.dir" too (a name with a blank), "My" is a directory and "link" a
// dangling symbolic link.
class FileWordsTest : public ::testing::Test {
 protected:
  FileWordsTest() {
    WriteFile("a.dir", "2.00\r\n");
    WriteFile("b.dir", "2.00\r\n");
    WriteFile("c d.dir", "2.00\r\n");
    mkdir("My", 0755);
    [[maybe_unused]] const int linked = symlink("nowhere", "link");
  }
  ScratchDir dir;
};

TEST_F(FileWordsTest, WordsNamingSeveralFilesAreRefusedAndOneFilesNameIsNot) {
  struct Case {
    std::vector<std::string> words;
    bool refused;
  } cases[] = {
      {{}, false},
      {{"a.dir"}, false},
      {{"new.dir"}, false},
      {{"a.dir", "b.dir"}, true},    // a shell's *.dir
      {{"a.dir", "new.dir"}, true},  // one of them is a file
      {{"new.dir", "b.dir"}, true},  // whichever it is
      {{"link", "x"}, true},         // a link is a file, even one leading nowhere
      {{"c", "d.dir"}, false},       // joined, they name the file that exists
      {{"  c", "d.dir"}, false},     // as the name is taken: leading blanks go
      {{"My", "BBS.DIR"}, false},    // none is a file: a new file's name with a blank
      {{"new", "board.dir"}, false},
      {{"a.dir", "b.dir", "new"}, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += "[" + w + "]";
    EXPECT_EQ(!SeveralFilesRefusal(c.words).empty(), c.refused) << shown;
  }
}

TEST_F(FileWordsTest, TheRefusalSaysOneFileAndHowToEditEach) {
  // The name is shown escaped: it cannot steer the terminal.
  WriteFile("a\033.dir", "2.00\r\n");
  EXPECT_EQ(SeveralFilesRefusal({"new", "a\033.dir"}),
            "edits one file, and a\\033.dir is one of several given; to edit each in turn: "
            "for f in *.dir; do plv-edit \"$f\"; done");
}

}  // namespace
}  // namespace app
