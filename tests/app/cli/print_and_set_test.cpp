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

constexpr char kFile[] =
    "2.00\r\nMy BBS\r\n555-1234\r\n14400\r\n\r\n\r\n\r\n\r\n\r\n\r\nY\r\nQWK\r\n\r\n\r\n"
    "\r\n12\r\n99\r\n5 \r\n3 \r\n";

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
  std::vector<std::string> settings;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) settings.push_back(line);
  return settings;
}

// Sets the file with arguments that must all be good.
ActionOutcome Set(const std::string& path, const std::vector<std::string>& arguments) {
  std::string error;
  const std::optional<std::vector<Setting>> settings = ParseSettings(arguments, error);
  EXPECT_TRUE(settings) << error;
  return SetFile(path, settings.value_or(std::vector<Setting>()), {});
}

class FileActionsTest : public ::testing::Test {
 protected:
  TempDir dir_;
  const std::string path_ = dir_.Path("t.dir");
};

TEST_F(FileActionsTest, PrintShowsEveryKeyAndOnlyReadsTheFile) {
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
  EXPECT_EQ(json.output.rfind("{\n  \"name\": \"My BBS\",\n  \"phone1\": \"555-1234\",\n", 0), 0u)
      << json.output;
  EXPECT_NE(json.output.find("\n  \"lines\": \"99\",\n  \"flags\": [3, 5]\n}\n"), std::string::npos)
      << json.output;
  EXPECT_TRUE(Take(path_) == before);
}

TEST_F(FileActionsTest, RefusedFilesGiveTheFormsMessageAndStatus1) {
  WriteFile(dir_.Path("other.txt"), "Dear diary\r\n");
  std::filesystem::create_directory(dir_.Path("sub.dir"));
  const struct {
    std::string name, message;
  } cases[] = {
      {"other.txt", dir_.Path("other.txt") + " is not a directory file of version 2.00"},
      {"sub.dir", dir_.Path("sub.dir") + " is not a regular file"},
      {"none.dir", "cannot read " + dir_.Path("none.dir") + ": No such file or directory"},
  };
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

TEST_F(FileActionsTest, SetChangesTheFieldsAndFlagsAndSavesQuietly) {
  WriteFile(path_, kFile, 0640);
  const ActionOutcome set =
      Set(path_, {"baud1=28800", "door=qwk open", "flags=+7,-3", "conference="});
  EXPECT_EQ(set.status, 0) << set.message;
  EXPECT_EQ(set.output + set.message, "");
  EXPECT_EQ(ReadFile(path_),
            "2.00\r\nMy BBS\r\n555-1234\r\n28800\r\n\r\n\r\n\r\n\r\n\r\n\r\nY\r\nQWK OPEN\r\n\r\n"
            "\r\n\r\n\r\n99\r\n5 \r\n7 \r\n");
  struct stat info {};
  stat(path_.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FileActionsTest, AMissingFileIsCreatedFromABlankForm) {
  const ActionOutcome set = Set(path_, {"name=New", "flags=2"});
  EXPECT_EQ(set.status, 0) << set.message;
  std::string expected = "2.00\r\nNew\r\n";
  for (int f = 2; f <= 16; ++f) expected += "\r\n";
  EXPECT_EQ(ReadFile(path_), expected + "2 \r\n");
}

TEST_F(FileActionsTest, AFailedSaveSaysSoAndKeepsTheFile) {
  WriteFile(path_, kFile, 0444);
  const ActionOutcome set = Set(path_, {"name=x"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.message.rfind("cannot write " + path_ + ": ", 0), 0u) << set.message;
  EXPECT_EQ(ReadFile(path_), kFile);
}

// What --print writes, given back to --set, writes the file it came from again.
TEST_F(FileActionsTest, PrintedLinesSetBackGiveTheSameBytes) {
  const std::string odd =
      "2.00\r\n  Caf\x82 \\ \x01\x1b[0m\x7f\r\n\xc9\xcd\xbb\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "V\r\nDOOR\tX \x82\r\n\r\n\r\n\r\n\r\n\r\n1 \r\n40 \r\n";
  WriteFile(path_, odd);
  const ActionOutcome printed = PrintFile(path_, PrintFormat::kLines, {});
  ASSERT_EQ(printed.status, 0);
  const std::string copy = dir_.Path("copy.dir");
  const ActionOutcome set = Set(copy, SettingsFromLines(printed.output));
  EXPECT_EQ(set.status, 0) << set.message;
  EXPECT_EQ(ReadFile(copy), odd);
}

// --set that changes nothing (the values the file has, or none at all) leaves the file alone: a
// script run again over a folder touches no file it does not change. It ends as a save does.
TEST_F(FileActionsTest, ASetThatChangesNothingLeavesTheFileAlone) {
  const std::string canonical =
      "2.00\r\nMy BBS\r\n555-1234\r\n14400\r\n\r\n\r\n\r\n\r\n\r\n\r\nY\r\nQWK\r\n\r\n\r\n"
      "\r\n12\r\n99\r\n3 \r\n5 \r\n";
  for (const std::vector<std::string>& settings :
       {std::vector<std::string>{}, std::vector<std::string>{"name=My BBS", "flags=+3"}}) {
    SCOPED_TRACE(settings.size());
    WriteFile(path_, canonical, 0640);
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), past, 0), 0);
    const Snapshot before = Take(path_);
    const ActionOutcome set = Set(path_, settings);
    EXPECT_EQ(set.status, 0) << set.message;
    EXPECT_EQ(set.output + set.message + set.note, "");
    const Snapshot after = Take(path_);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(after.info.st_ctim.tv_nsec, before.info.st_ctim.tv_nsec);
  }
}

}  // namespace
}  // namespace app
