#include "app/run/command_line.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/run/file_words.h"

namespace app {
namespace {

using Action = CommandLine::Action;
using Mouse = CommandLine::Mouse;

std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& a : arguments) shown += "[" + a + "]";
  return shown;
}

TEST(ParseCommandLineTest, OnlyExactOptionWordsBeforeTheFileWordsAreOptions) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    Mouse mouse;
    std::string fileName;
  } cases[] = {
      {{}, Action::kEdit, Mouse::kUsual, "PLV.DIR"},
      {{"t.dir"}, Action::kEdit, Mouse::kUsual, "t.dir"},
      {{"--help"}, Action::kHelp, Mouse::kUsual, "PLV.DIR"},
      {{"--version"}, Action::kVersion, Mouse::kUsual, "PLV.DIR"},
      {{"--no-mouse"}, Action::kEdit, Mouse::kOff, "PLV.DIR"},
      {{"--no-mouse", "t.dir"}, Action::kEdit, Mouse::kOff, "t.dir"},
      {{"--no-mouse", "my", "bbs.dir"}, Action::kEdit, Mouse::kOff, "my bbs.dir"},
      {{"--mouse", "t.dir"}, Action::kEdit, Mouse::kOn, "t.dir"},
      // Of --mouse and --no-mouse the last one given counts.
      {{"--mouse", "--no-mouse"}, Action::kEdit, Mouse::kOff, "PLV.DIR"},
      {{"--no-mouse", "--mouse"}, Action::kEdit, Mouse::kOn, "PLV.DIR"},
      {{"t.dir", "--mouse"}, Action::kEdit, Mouse::kUsual, "t.dir --mouse"},
      // The first of --help and --version decides; options after it still count as options.
      {{"--version", "--help"}, Action::kVersion, Mouse::kUsual, "PLV.DIR"},
      {{"--help", "--version", "--no-mouse"}, Action::kHelp, Mouse::kOff, "PLV.DIR"},
      {{"--help", "t.dir"}, Action::kHelp, Mouse::kUsual, "t.dir"},
      // After the first file word, option words are part of the name.
      {{"t.dir", "--help"}, Action::kEdit, Mouse::kUsual, "t.dir --help"},
      {{"t.dir", "--no-mouse"}, Action::kEdit, Mouse::kUsual, "t.dir --no-mouse"},
      {{"t.dir", "--"}, Action::kEdit, Mouse::kUsual, "t.dir --"},
      // "--" ends the options and is not part of the name.
      {{"--"}, Action::kEdit, Mouse::kUsual, "PLV.DIR"},
      {{"--", "--help"}, Action::kEdit, Mouse::kUsual, "--help"},
      {{"--", "--", "x"}, Action::kEdit, Mouse::kUsual, "-- x"},
      {{"--no-mouse", "--", "--version"}, Action::kEdit, Mouse::kOff, "--version"},
      {{"--", "--no-mouse"}, Action::kEdit, Mouse::kUsual, "--no-mouse"},
      // Near misses are file words, and end the options.
      {{"--hepl"}, Action::kEdit, Mouse::kUsual, "--hepl"},
      {{"-h"}, Action::kEdit, Mouse::kUsual, "-h"},
      {{"-V"}, Action::kEdit, Mouse::kUsual, "-V"},
      {{"--HELP"}, Action::kEdit, Mouse::kUsual, "--HELP"},
      {{"--help=x"}, Action::kEdit, Mouse::kUsual, "--help=x"},
      {{"--no-mouse "}, Action::kEdit, Mouse::kUsual, "--no-mouse "},
      {{" --help"}, Action::kEdit, Mouse::kUsual, "--help"},
      {{"--hepl", "--help"}, Action::kEdit, Mouse::kUsual, "--hepl --help"},
      {{"", "--help"}, Action::kEdit, Mouse::kUsual, "--help"},
      {{"-"}, Action::kEdit, Mouse::kUsual, "-"},
      {{"./--hepl"}, Action::kEdit, Mouse::kUsual, "./--hepl"},
  };
  for (const Case& c : cases) {
    const CommandLine result = ParseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action) << Shown(c.arguments);
    EXPECT_EQ(result.mouse, c.mouse) << Shown(c.arguments);
    EXPECT_EQ(JoinedFileName(result.fileWords), c.fileName) << Shown(c.arguments);
  }
}

TEST(ParseCommandLineTest, PrintJsonAndSetAreOneActionWithTheFileWordsBehind) {
  using Words = std::vector<std::string>;
  struct Case {
    Words arguments;
    Action action;
    std::string fileName;
    Words settings;
    std::string usageError;
  } cases[] = {
      {{"--print"}, Action::kPrint, "PLV.DIR", {}, ""},
      {{"--json", "my", "bbs.dir"}, Action::kJson, "my bbs.dir", {}, ""},
      {{"--print", "--print", "t.dir"}, Action::kPrint, "t.dir", {}, ""},
      {{"--no-mouse", "--json", "--", "--set"}, Action::kJson, "--set", {}, ""},
      {{"--set", "name=x", "--set", "lines=5", "t.dir"},
       Action::kSet,
       "t.dir",
       {"name=x", "lines=5"},
       ""},
      // --set takes the next word whatever it is; the file words come after it.
      {{"--set", "--print", "--", "x"}, Action::kSet, "x", {"--print"}, ""},
      {{"--set", "--", "x"}, Action::kSet, "x", {"--"}, ""},
      {{"t.dir", "--print"}, Action::kEdit, "t.dir --print", {}, ""},
      {{"--", "--json"}, Action::kEdit, "--json", {}, ""},
      {{"--PRINT"}, Action::kEdit, "--PRINT", {}, ""},
      {{"--print", "--json"},
       Action::kUsageError,
       "PLV.DIR",
       {},
       "--print and --json cannot be used together"},
      {{"--set", "a=b", "--json", "t.dir"},
       Action::kUsageError,
       "t.dir",
       {"a=b"},
       "--set and --json cannot be used together"},
      {{"--json", "--set", "a=b"},
       Action::kUsageError,
       "PLV.DIR",
       {"a=b"},
       "--json and --set cannot be used together"},
      {{"--set"}, Action::kUsageError, "PLV.DIR", {}, "--set needs KEY=VALUE"},
      {{"--set", "a=b", "--set"}, Action::kUsageError, "PLV.DIR", {"a=b"}, "--set needs KEY=VALUE"},
      // --help and --version win over everything.
      {{"--print", "--help"}, Action::kHelp, "PLV.DIR", {}, ""},
      {{"--print", "--json", "--version"},
       Action::kVersion,
       "PLV.DIR",
       {},
       "--print and --json cannot be used together"},
  };
  for (const Case& c : cases) {
    const CommandLine result = ParseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action) << Shown(c.arguments);
    EXPECT_EQ(JoinedFileName(result.fileWords), c.fileName) << Shown(c.arguments);
    EXPECT_EQ(result.settings, c.settings) << Shown(c.arguments);
    EXPECT_EQ(result.usageError, c.usageError) << Shown(c.arguments);
  }
}

TEST(UsageTextTest, ListsEveryOptionAndSaysOtherWordsAreFileNames) {
  const std::string usage = UsageText();
  EXPECT_EQ(usage.rfind("Usage: plv-edit ", 0), 0u);
  for (const char* option :
       {"--help", "--version", "--no-mouse", "--print", "--json", "--set KEY=VALUE", "--  "})
    EXPECT_NE(usage.find(std::string("\n  ") + option), std::string::npos) << option;
  EXPECT_NE(usage.find("./--hepl"), std::string::npos);
  // The keys of --set, each as a word of its own.
  for (const char* key : {"name", "phone1", "baud4", "graphics", "door", "language", "rip-language",
                          "script", "conference", "lines", "flags"})
    EXPECT_TRUE(std::regex_search(usage, std::regex(std::string("[ \n]") + key + "[ \n]"))) << key;
  for (const char* heading : {"Keys:", "Files:", "Exit status:"})
    EXPECT_NE(usage.find(std::string("\n") + heading), std::string::npos) << heading;
  // A short usage: it fits an 80-column terminal line by line.
  size_t lineStart = 0;
  for (size_t end; (end = usage.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
    EXPECT_LE(end - lineStart, 79u) << usage.substr(lineStart, end - lineStart);
  EXPECT_EQ(usage.back(), '\n');
}

TEST(VersionTextTest, IsTheProgramNameAndADottedVersion) {
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("plv-edit [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << VersionText();
}

}  // namespace
}  // namespace app
