/*
 * Tests printing and setting several boards in one call, where a word may name a file or a folder.
 * PrintBoards and SetBoards run over a folder that mixes boards with other files and a subfolder,
 * and the tests compare messages, output and the bytes on disk. Printing goes on past a file that
 * is no board, whereas setting then writes nothing at all. A save that fails does not hold back
 * the other boards.
 */
#include "app/cli/many_boards.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// A board whose first field is name, with the flags given as "N " lines.
std::string Board(const std::string& name, const std::string& flagLines = "") {
  std::string bytes = "2.00\r\n" + name + "\r\n";
  // Field 1 is the name written above, so the empty lines begin with field 2.
  for (int f = 2; f <= kFieldCount; ++f) bytes += "\r\n";
  return bytes + flagLines;
}

// --print's lines of a board with only a name and those flags, each behind "path:".
std::string NamedLines(const std::string& path, const std::string& name,
                       const std::string& flags = "") {
  std::string lines;
  for (const char* key :
       {"name", "phone1", "baud1", "phone2", "baud2", "phone3", "baud3", "phone4", "baud4",
        "graphics", "door", "language", "rip-language", "script", "conference", "lines"})
    lines += path + ":" + key + "=" + (std::string(key) == "name" ? name : "") + "\n";
  return lines + path + ":flags=" + flags + "\n";
}

ActionOutcome Set(const std::vector<std::string>& words,
                  const std::vector<std::string>& arguments) {
  std::string error;
  const std::optional<std::vector<Setting>> settings = ParseSettings(arguments, error);
  // EXPECT is used because the ASSERT macros need a function that returns void. After a failed
  // parse value_or supplies an empty list, so the empty optional is not read.
  EXPECT_TRUE(settings) << error;
  return SetBoards(words, settings.value_or(std::vector<Setting>()), {}, "");
}

// A folder of two boards among files that are none, and a subfolder; a board outside it.
class ManyBoardsTest : public ::testing::Test {
 protected:
  ManyBoardsTest() {
    mkdir(folder_.c_str(), 0755);
    mkdir(In("sub").c_str(), 0755);
    const std::map<std::string, std::string> files = {
        {In("b.dir"), Board("Second")},        {In("A.DIR"), Board("First", "3\r\n")},
        {In("notes.txt"), "not a board\n"},    {In("empty.dir"), ""},
        {In("sub/inner.dir"), Board("Inner")}, {outside_, Board("Outside")},
    };
    for (const auto& [path, bytes] : files) WriteFile(path, bytes);
  }
  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  // Every file's bytes, to see what was written.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const std::string& path : {In("b.dir"), In("A.DIR"), In("notes.txt"), In("empty.dir"),
                                    In("sub/inner.dir"), outside_})
      contents[path] = ReadFile(path);
    return contents;
  }

  // Has to stay above folder_ and outside_: members are initialised in the order of their
  // declaration, and both call dir_.Path.
  TempDir dir_;
  const std::string folder_ = dir_.Path("boards");
  const std::string outside_ = dir_.Path("x.dir");
};

TEST_F(ManyBoardsTest, PrintShowsEachBoardOfTheWordsInOrderBehindItsName) {
  // The words keep their order, so x.dir comes before the folder, and within the folder A.DIR
  // comes before b.dir. The ending counts in capitals too. The text file, the empty empty.dir and
  // the board in the subfolder are passed over without a message, and the status stays 0.
  const ActionOutcome printed = PrintBoards({outside_, folder_}, PrintFormat::kLines, "");
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.message, "");
  EXPECT_EQ(printed.output, NamedLines(outside_, "Outside") +
                                NamedLines(In("A.DIR"), "First", "3") +
                                NamedLines(In("b.dir"), "Second"));
}

TEST_F(ManyBoardsTest, JsonIsOneObjectALineWithTheFileFirst) {
  const ActionOutcome printed = PrintBoards({folder_}, PrintFormat::kJson, "");
  EXPECT_EQ(printed.status, 0);
  std::vector<std::string> lines;
  // Collects the lines that a newline closes, so an object without its newline would show up as a
  // wrong count below.
  for (size_t start = 0, end; (end = printed.output.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(printed.output.substr(start, end - start));
  ASSERT_EQ(lines.size(), 2u) << printed.output;
  EXPECT_EQ(lines[0].rfind("{\"file\": \"" + In("A.DIR") + "\", \"name\": \"First\", ", 0), 0u);
  EXPECT_NE(lines[0].find(", \"flags\": [3]}"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("{\"file\": \"" + In("b.dir") + "\", \"name\": \"Second\", ", 0), 0u);
}

TEST_F(ManyBoardsTest, AFileThatIsNoBoardIsNamedAndTheOthersAreShown) {
  // The same notes.txt that is passed over inside a folder is an error when a word names it.
  const ActionOutcome printed = PrintBoards({In("notes.txt"), outside_}, PrintFormat::kLines, "");
  EXPECT_EQ(printed.status, 1);
  EXPECT_EQ(printed.message, In("notes.txt") + " is not a directory file of version 2.00");
  EXPECT_EQ(printed.output, NamedLines(outside_, "Outside"));
}

TEST_F(ManyBoardsTest, SetChangesEveryBoardOfTheFolderAndNothingElse) {
  // Starts from the present contents and replaces just the two boards directly in the folder, so
  // the comparison also shows that the subfolder's board, the outside board and the two other
  // files kept their bytes.
  auto want = Contents();
  const ActionOutcome set = Set({folder_}, {"flags=+7", "conference=5"});
  EXPECT_EQ(set.status, 0) << set.message;
  EXPECT_EQ(set.message, "");
  // Canonical bytes: the fields, then the flags ascending.
  const std::string rest = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n5\r\n\r\n";
  // A signed change works on the flags each board has: A.DIR had 3 and ends with 3 and 7, while
  // b.dir had none and ends with 7.
  want[In("A.DIR")] = "2.00\r\nFirst\r\n" + rest + "3 \r\n7 \r\n";
  want[In("b.dir")] = "2.00\r\nSecond\r\n" + rest + "7 \r\n";
  EXPECT_EQ(Contents(), want);
}

TEST_F(ManyBoardsTest, ARefusedFileAmongSeveralWritesNone) {
  const auto before = Contents();
  // The file that is refused comes last, behind three boards that could have been set, so equal
  // contents mean that a late refusal still leaves the earlier boards unwritten.
  const ActionOutcome set = Set({folder_, outside_, In("notes.txt")}, {"flags=+7"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.message,
            In("notes.txt") + " is not a directory file of version 2.00\nno file written");
  EXPECT_EQ(Contents(), before);
}

TEST_F(ManyBoardsTest, AFileNamedTwiceIsSetOnce) {
  // The board is reached three times, twice by its own name and once through the folder. The 13
  // bytes compared below are the version line with its line end, 6, and the new name with its own,
  // 7.
  const ActionOutcome set = Set({In("b.dir"), folder_, In("b.dir")}, {"name=Again"});
  EXPECT_EQ(set.status, 0) << set.message;
  EXPECT_EQ(ReadFile(In("b.dir")).substr(0, 13), "2.00\r\nAgain\r\n");
}

TEST_F(ManyBoardsTest, EachFailedSaveIsNamedAndTheOthersAreSaved) {
  chmod(In("b.dir").c_str(), 0444);  // no write bit: the save refuses it, root or not
  const ActionOutcome set = Set({folder_, outside_}, {"name=New"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.message.rfind("cannot write " + In("b.dir") + ": ", 0), 0u) << set.message;
  // One line means one failure and no closing "no file written", which would be untrue here
  // because the other two boards are saved.
  EXPECT_EQ(set.message.find('\n'), std::string::npos) << set.message;
  EXPECT_EQ(ReadFile(In("b.dir")), Board("Second"));
  EXPECT_EQ(ReadFile(In("A.DIR")).substr(0, 11), "2.00\r\nNew\r\n");
  EXPECT_EQ(ReadFile(outside_).substr(0, 11), "2.00\r\nNew\r\n");
}

}  // namespace
}  // namespace app
