/*
 * Checks printing and setting one board file by its messages, its output and the bytes on disk.
 * PrintFile only reads. SetFile takes the file's values, or a blank form if there is no file,
 * applies the settings and saves in a fixed form that orders the flags and drops lines the format
 * does not hold. The catalogue places passed to it decide the order of the flags, which is
 * ascending without a catalogue. Printed lines can be given back as settings, and a set that
 * changes nothing must not write.
 */
#include "app/cli/print_and_set.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// The flag lines stand as 5 before 3, while printing and saving give 3 before 5. A file that was
// saved can therefore be told from an untouched one by their order.
constexpr char kFile[] =
    "2.00\r\nMy BBS\r\n555-1234\r\n14400\r\n\r\n\r\n\r\n\r\n\r\n\r\nY\r\nQWK\r\n\r\n\r\n"
    "\r\n12\r\n99\r\n5 \r\n3 \r\n";

// Holds what a write could alter. The inode tells a file replaced by a new one from a file left in
// place. The access time is not compared, since reading may move it.
struct Snapshot {
  std::string bytes;
  struct stat info {};
  bool operator==(const Snapshot& other) const {
    return bytes == other.bytes && info.st_mode == other.info.st_mode &&
           info.st_ino == other.info.st_ino && info.st_mtim.tv_sec == other.info.st_mtim.tv_sec &&
           info.st_mtim.tv_nsec == other.info.st_mtim.tv_nsec;
  }
};

Snapshot Take(const std::string& path) {
  Snapshot s{ReadFile(path), {}};
  stat(path.c_str(), &s.info);
  return s;
}

// The --set arguments that give a file the values --print shows.
std::vector<std::string> SettingsFromLines(const std::string& lines) {
  // A key=value line of --print is already an argument for --set, so splitting at newlines is
  // enough: a newline inside a value is printed as \x0a and cannot split it. The input must come
  // from a file without dropped lines, because their "# " lines are no settings.
  std::vector<std::string> settings;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) settings.push_back(line);
  return settings;
}

// Sets the file with arguments that must all be good; the catalogue is looked for in places.
ActionOutcome Set(const std::string& path, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& places = {}) {
  std::string error;
  const std::optional<std::vector<Setting>> settings = ParseSettings(arguments, error);
  // A failed parse is reported here and the call goes on with no settings, since ASSERT cannot be
  // used in a function that returns a value.
  EXPECT_TRUE(settings) << error;
  return SetFile(path, settings.value_or(std::vector<Setting>()), places, {});
}

class PrintAndSetTest : public ::testing::Test {
 protected:
  TempDir dir_;
  const std::string path_ = dir_.Path("t.dir");
};

TEST_F(PrintAndSetTest, PrintShowsEveryKeyAndOnlyReadsTheFile) {
  WriteFile(path_, kFile, 0640);
  const Snapshot before = Take(path_);
  const ActionOutcome lines = PrintFile(path_, PrintFormat::kLines, {});
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines.output,
            "name=My BBS\nphone1=555-1234\nbaud1=14400\nphone2=\nbaud2=\nphone3=\nbaud3=\n"
            "phone4=\nbaud4=\ngraphics=Y\ndoor=QWK\nlanguage=\nrip-language=\nscript=\n"
            "conference=12\nlines=99\nflags=3,5\n");
  const ActionOutcome json = PrintFile(path_, PrintFormat::kJson, {});
  EXPECT_EQ(json.status, 0);
  // One line, the file's name first, as JSON Lines for many files have it.
  EXPECT_EQ(json.output, "{\"file\": \"" + path_ +
                             "\", \"name\": \"My BBS\", \"phone1\": \"555-1234\", "
                             "\"baud1\": \"14400\", \"phone2\": \"\", \"baud2\": \"\", "
                             "\"phone3\": \"\", \"baud3\": \"\", \"phone4\": \"\", "
                             "\"baud4\": \"\", \"graphics\": \"Y\", \"door\": \"QWK\", "
                             "\"language\": \"\", \"rip-language\": \"\", \"script\": \"\", "
                             "\"conference\": \"12\", \"lines\": \"99\", \"flags\": [3, 5]}\n");
  // Compared after both formats have run, so a write by either one would show.
  EXPECT_TRUE(Take(path_) == before);
}

TEST_F(PrintAndSetTest, RefusedFilesGiveTheFormsMessageAndStatus1) {
  WriteFile(dir_.Path("other.txt"), "Dear diary\r\n");
  std::filesystem::create_directory(dir_.Path("sub.dir"));
  const struct {
    std::string name, message;
  } cases[] = {
      {"other.txt", dir_.Path("other.txt") + " is not a directory file of version 2.00"},
      {"sub.dir", dir_.Path("sub.dir") + " is not a regular file"},
      {"none.dir", "cannot read " + dir_.Path("none.dir") + ": No such file or directory"},
  };
  // Both formats must give the same message and leave the output empty, so a refused file yields
  // no part of a record.
  for (const auto& [name, message] : cases) {
    for (const PrintFormat format : {PrintFormat::kLines, PrintFormat::kJson}) {
      const ActionOutcome printed = PrintFile(dir_.Path(name), format, {});
      EXPECT_EQ(printed.status, 1) << name;
      EXPECT_EQ(printed.output, "") << name;
      EXPECT_EQ(printed.message, message) << name;
    }
    if (name == "none.dir") continue;  // --set creates it
    const ActionOutcome set = Set(dir_.Path(name), {"name=x"});
    EXPECT_EQ(set.status, 1) << name;
    EXPECT_EQ(set.message, message) << name;
  }
  EXPECT_EQ(ReadFile(dir_.Path("other.txt")), "Dear diary\r\n");
}

TEST_F(PrintAndSetTest, SetChangesTheFieldsAndFlagsAndSavesQuietly) {
  WriteFile(path_, kFile, 0640);
  // One call mixes a plain value, small letters, a signed flag change and an empty value. Flags 5
  // and 3 with +7,-3 become 5 and 7, "qwk open" is stored in capitals, and "conference=" turns the
  // 12 into an empty line.
  const ActionOutcome set =
      Set(path_, {"baud1=28800", "door=qwk open", "flags=+7,-3", "conference="});
  EXPECT_EQ(set.status, 0) << set.message;
  EXPECT_EQ(set.output + set.message, "");
  EXPECT_EQ(ReadFile(path_),
            "2.00\r\nMy BBS\r\n555-1234\r\n28800\r\n\r\n\r\n\r\n\r\n\r\n\r\nY\r\nQWK OPEN\r\n\r\n"
            "\r\n\r\n\r\n99\r\n5 \r\n7 \r\n");
  struct stat info {};
  stat(path_.c_str(), &info);
  // The mask takes the file type out of st_mode and leaves the permission bits, which a save has
  // to carry over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(PrintAndSetTest, AMissingFileIsCreatedFromABlankForm) {
  const ActionOutcome set = Set(path_, {"name=New", "flags=2"});
  EXPECT_EQ(set.status, 0) << set.message;
  std::string expected = "2.00\r\nNew\r\n";
  // The name is field 1, so fifteen empty lines follow for fields 2 to 16.
  for (int f = 2; f <= 16; ++f) expected += "\r\n";
  EXPECT_EQ(ReadFile(path_), expected + "2 \r\n");
}

TEST_F(PrintAndSetTest, AFailedSaveSaysSoAndKeepsTheFile) {
  // Without a write bit the save must fail, and the old bytes have to survive it whole.
  WriteFile(path_, kFile, 0444);
  const ActionOutcome set = Set(path_, {"name=x"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.message.rfind("cannot write " + path_ + ": ", 0), 0u) << set.message;
  EXPECT_EQ(ReadFile(path_), kFile);
}

// Lines after the fields that set no flag show after the flags, only when there are any: the
// first ten, escaped as values, a long one cut, and how many more there were.
TEST_F(PrintAndSetTest, PrintShowsTheLinesASaveWouldDrop) {
  // Twelve lines count as dropped: the three here, the eight letters a to h, and the 0 added
  // below. The 5 after it sets a flag, even if one already set, and is not counted. The first ten
  // end with g, so h and 0 are the "2 more".
  std::string notes = "sysop is Bob\r\n\x1b[2J\r\n" + std::string(90, 'w') + "\r\n";
  for (char c = 'a'; c <= 'h'; ++c) notes += std::string(1, c) + "\r\n";
  WriteFile(path_, std::string(kFile) + notes + "0\r\n5\r\n");
  const std::string cut = std::string(80, 'w') + "...";
  const ActionOutcome lines = PrintFile(path_, PrintFormat::kLines, {});
  EXPECT_EQ(lines.status, 0);
  const std::string flagsLine = "\nflags=3,5\n";
  const size_t flagsAt = lines.output.find(flagsLine);
  ASSERT_NE(flagsAt, std::string::npos) << lines.output;
  EXPECT_EQ(lines.output.substr(flagsAt + flagsLine.size()),
            "# sysop is Bob\n# \\x1b[2J\n# " + cut +
                "\n# a\n# b\n# c\n# d\n# e\n# f\n# g\n# ... 2 more\n");
  const ActionOutcome json = PrintFile(path_, PrintFormat::kJson, {});
  EXPECT_EQ(json.status, 0);
  // With dropped lines the flags no longer end the object, so a comma follows them. The count at
  // the end is the full 12, not the ten that are listed.
  const std::string flagsItem = "\"flags\": [3, 5], ";
  const size_t itemAt = json.output.find(flagsItem);
  ASSERT_NE(itemAt, std::string::npos) << json.output;
  EXPECT_EQ(json.output.substr(itemAt + flagsItem.size()),
            "\"dropped\": [\"sysop is Bob\", \"\\u001b[2J\", \"" + cut +
                "\", \"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\"], "
                "\"dropped-count\": 12}\n");
}

// --set drops those lines, as every save does, and says so in one line; the status stays 0.
TEST_F(PrintAndSetTest, SetSaysWhichLinesItDropped) {
  // In the last case the empty line is not counted, while 0, 99 and note are, which makes 3 with
  // "0" as the first. A single line takes the singular word.
  const struct {
    std::string notes, message;
  } cases[] = {
      {"", ""},
      {"sysop is Bob\r\n",
       "t.dir: dropped 1 line the format does not hold (setting no flag 1-40), the first "
       "\"sysop is Bob\""},
      {"\r\n0\r\n99 \r\nnote\r\n",
       "t.dir: dropped 3 lines the format does not hold (setting no flag 1-40), the first \"0\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notes);
    WriteFile(path_, std::string(kFile) + c.notes);
    const ActionOutcome set = Set(path_, {"lines=98"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.output, "");
    // The expected message begins with the file's bare name, so dir_.Path turns it into the full
    // path the message really starts with. An empty message must skip this, or it would become a
    // path too.
    EXPECT_EQ(set.message, c.message.empty() ? "" : dir_.Path(c.message));
    std::string expected = kFile;
    expected.replace(expected.find("\r\n99\r\n"), 6, "\r\n98\r\n");
    // Changing one field still rewrites the flags in ascending order, so the 8 bytes of the two
    // flag lines change places.
    expected.replace(expected.find("5 \r\n3 \r\n"), 8, "3 \r\n5 \r\n");
    EXPECT_EQ(ReadFile(path_), expected);
  }
}

// --set finds the catalogue where the form does and writes the flags in its order, then the
// ones it does not list, ascending, as the form would for the same flags.
TEST_F(PrintAndSetTest, SetWritesTheFlagsInTheCataloguesOrder) {
  // The catalogue's order is 9, 3, 12. Adding 9 and 40 to the file's 5 and 3 gives 9 and 3 by the
  // catalogue, then the unlisted 5 and 40. The list 12,1,3 gives 3 and 12, then 1.
  WriteFile(dir_.Path("BBSFLAGS"), "H\r\n1,9,0,Nine\r\n2,3,0,Three\r\n3,12,0,Twelve\r\n");
  const std::vector<std::string> places = {dir_.Path("none/BBSFLAGS"), dir_.Path("BBSFLAGS")};
  const std::string head = std::string(kFile).substr(0, std::string(kFile).find("5 \r\n"));
  const struct {
    std::string flags, written;
  } cases[] = {
      {"flags=+9,+40", "9 \r\n3 \r\n5 \r\n40 \r\n"},
      {"flags=12,1,3", "3 \r\n12 \r\n1 \r\n"},
      {"flags=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Written anew for each case because "+9,+40" builds on the flags in the file.
    WriteFile(path_, kFile);
    const ActionOutcome set = Set(path_, {c.flags}, places);
    EXPECT_EQ(set.status, 0) << set.message;
    EXPECT_EQ(ReadFile(path_), head + c.written);
  }
}

// What --print writes, given back to --set, writes the file it came from again.
TEST_F(PrintAndSetTest, PrintedLinesSetBackGiveTheSameBytes) {
  // The bytes must already be as a save writes them, with ascending flags and no extra lines, or
  // the copy could not match. Outside the name there are no letters a-z, which a setting would
  // turn into capitals; the é in the door field stays as it is.
  const std::string odd =
      "2.00\r\n  Caf\x82 \\ \x01\x1b[0m\x7f\r\n\xc9\xcd\xbb\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "V\r\nDOOR\tX \x82\r\n\r\n\r\n\r\n\r\n\r\n1 \r\n40 \r\n";
  WriteFile(path_, odd);
  const ActionOutcome printed = PrintFile(path_, PrintFormat::kLines, {});
  ASSERT_EQ(printed.status, 0);
  // No file exists here yet, so the set starts from a blank form and what the copy holds comes
  // from the printed lines alone.
  const std::string copy = dir_.Path("copy.dir");
  const ActionOutcome set = Set(copy, SettingsFromLines(printed.output));
  EXPECT_EQ(set.status, 0) << set.message;
  EXPECT_EQ(ReadFile(copy), odd);
}

// --set that changes nothing (the values the file has, or none at all) leaves the file alone: a
// script run again over a folder touches no file it does not change. It ends as a save does.
TEST_F(PrintAndSetTest, ASetThatChangesNothingLeavesTheFileAlone) {
  // The flags are already ascending, so applying the same name and the already set flag 3 gives
  // exactly these bytes.
  const std::string canonical =
      "2.00\r\nMy BBS\r\n555-1234\r\n14400\r\n\r\n\r\n\r\n\r\n\r\n\r\nY\r\nQWK\r\n\r\n\r\n"
      "\r\n12\r\n99\r\n3 \r\n5 \r\n";
  for (const std::vector<std::string>& settings :
       {std::vector<std::string>{}, std::vector<std::string>{"name=My BBS", "flags=+3"}}) {
    SCOPED_TRACE(settings.size());
    WriteFile(path_, canonical, 0640);
    // A time long past makes a rewrite visible even if it happens within the same clock tick as
    // the setup.
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), past, 0), 0);
    // Taken after utimensat, because that call moves the change time compared at the end.
    const Snapshot before = Take(path_);
    const ActionOutcome set = Set(path_, settings);
    EXPECT_EQ(set.status, 0) << set.message;
    EXPECT_EQ(set.output + set.message + set.note, "");
    const Snapshot after = Take(path_);
    EXPECT_TRUE(after == before);
    // The change time cannot be set back as the modification time can, so this also catches a
    // rewrite that restored the old times.
    EXPECT_EQ(after.info.st_ctim.tv_nsec, before.info.st_ctim.tv_nsec);
  }
}

}  // namespace
}  // namespace app
