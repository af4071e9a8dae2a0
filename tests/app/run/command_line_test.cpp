/*
 * Checks how argument words become a CommandLine, mostly through tables of words and expected
 * fields. Options are read from the left until a file word, a "--" or an unknown option; what
 * follows is kept as file words. Parsing also looks at the disk, since a word such as "-x" counts
 * as a file when one of that name exists, so the parsing tests run in a prepared scratch folder.
 * The last tests check the layout of the usage and version texts.
 */
#include "app/run/command_line.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/temp_dir.h"

namespace app {
namespace {

using Action = CommandLine::Action;
using Mouse = CommandLine::Mouse;
using Words = std::vector<std::string>;

// Brackets make empty and blank words visible in a failure message: {"", "--help"} is shown as
// "[][--help]".
std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& a : arguments) shown += "[" + a + "]";
  return shown;
}

// Run in a folder holding a file named "-x", which the words may name.
class ParseCommandLineTest : public ::testing::Test {
 protected:
  // dir is built before this body runs, so the file lands in the scratch folder. Without it "-x"
  // would be an unknown option, as "-y" is.
  ParseCommandLineTest() { test_support::WriteFile("-x", "2.00\r\n"); }
  test_support::ScratchDir dir;
};

TEST_F(ParseCommandLineTest, OnlyOptionWordsBeforeTheFileWordsAreOptions) {
  struct Case {
    Words arguments;
    Action action;
    Mouse mouse;
    // After an unknown option this holds that word and all the words behind it, so in {"--hepl",
    // "--help"} the second word no longer asks for help. Once --help has been read, an unknown
    // option is no error: {"--help", "-y"} stays kHelp.
    Words fileWords;
    // True only when "--" ended the options. In {"t.dir", "--"} the file word had already ended
    // them, so "--" is kept as a file word and this stays false.
    bool afterDashDash = false;
  } cases[] = {
      {{}, Action::kEdit, Mouse::kUsual, {}},
      {{"t.dir"}, Action::kEdit, Mouse::kUsual, {"t.dir"}},
      {{"--help"}, Action::kHelp, Mouse::kUsual, {}},
      {{"-h"}, Action::kHelp, Mouse::kUsual, {}},
      {{"--version"}, Action::kVersion, Mouse::kUsual, {}},
      {{"-V"}, Action::kVersion, Mouse::kUsual, {}},
      {{"--no-mouse"}, Action::kEdit, Mouse::kOff, {}},
      {{"--no-mouse", "t.dir"}, Action::kEdit, Mouse::kOff, {"t.dir"}},
      {{"--no-mouse", "my", "bbs.dir"}, Action::kEdit, Mouse::kOff, {"my", "bbs.dir"}},
      {{"--mouse", "t.dir"}, Action::kEdit, Mouse::kOn, {"t.dir"}},
      // Of --mouse and --no-mouse the last one given counts.
      {{"--mouse", "--no-mouse"}, Action::kEdit, Mouse::kOff, {}},
      {{"--no-mouse", "--mouse"}, Action::kEdit, Mouse::kOn, {}},
      {{"t.dir", "--mouse"}, Action::kEdit, Mouse::kUsual, {"t.dir", "--mouse"}},
      // The first of --help and --version decides; options after it still count as options.
      {{"--version", "--help"}, Action::kVersion, Mouse::kUsual, {}},
      {{"-h", "-V", "--no-mouse"}, Action::kHelp, Mouse::kOff, {}},
      {{"--help", "t.dir"}, Action::kHelp, Mouse::kUsual, {"t.dir"}},
      {{"--help", "-y"}, Action::kHelp, Mouse::kUsual, {"-y"}},
      // After the first file word, option words are file words.
      {{"t.dir", "--help"}, Action::kEdit, Mouse::kUsual, {"t.dir", "--help"}},
      {{"t.dir", "-y"}, Action::kEdit, Mouse::kUsual, {"t.dir", "-y"}},
      {{"t.dir", "--"}, Action::kEdit, Mouse::kUsual, {"t.dir", "--"}},
      // "--" ends the options and is no file word.
      {{"--"}, Action::kEdit, Mouse::kUsual, {}, true},
      {{"--", "--help"}, Action::kEdit, Mouse::kUsual, {"--help"}, true},
      {{"--", "--", "x"}, Action::kEdit, Mouse::kUsual, {"--", "x"}, true},
      {{"--no-mouse", "--", "-y"}, Action::kEdit, Mouse::kOff, {"-y"}, true},
      // A word like an option that names an existing file is that file.
      {{"-x"}, Action::kEdit, Mouse::kUsual, {"-x"}},
      {{"--print", "-x"}, Action::kPrint, Mouse::kUsual, {"-x"}},
      // Near misses that name no file are usage errors, whatever follows.
      {{"--hepl"}, Action::kUsageError, Mouse::kUsual, {"--hepl"}},
      {{"-y"}, Action::kUsageError, Mouse::kUsual, {"-y"}},
      {{"-"}, Action::kUsageError, Mouse::kUsual, {"-"}},
      {{"--HELP"}, Action::kUsageError, Mouse::kUsual, {"--HELP"}},
      {{"--help=x"}, Action::kUsageError, Mouse::kUsual, {"--help=x"}},
      {{"--no-mouse "}, Action::kUsageError, Mouse::kUsual, {"--no-mouse "}},
      {{"--hepl", "--help"}, Action::kUsageError, Mouse::kUsual, {"--hepl", "--help"}},
      {{"--set", "name=x", "-y"}, Action::kUsageError, Mouse::kUsual, {"-y"}},
      // Words not starting with "-" are file words, and end the options.
      {{" --help"}, Action::kEdit, Mouse::kUsual, {" --help"}},
      {{"", "--help"}, Action::kEdit, Mouse::kUsual, {"", "--help"}},
      {{"./--hepl"}, Action::kEdit, Mouse::kUsual, {"./--hepl"}},
  };
  for (const Case& c : cases) {
    const CommandLine result = ParseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action) << Shown(c.arguments);
    EXPECT_EQ(result.mouse, c.mouse) << Shown(c.arguments);
    EXPECT_EQ(result.fileWords, c.fileWords) << Shown(c.arguments);
    EXPECT_EQ(result.afterDashDash, c.afterDashDash) << Shown(c.arguments);
  }
}

TEST_F(ParseCommandLineTest, AnUnknownOptionIsNamedEscaped) {
  EXPECT_EQ(ParseCommandLine({"-y"}).usageError, "unknown option '-y'");
  EXPECT_EQ(ParseCommandLine({"--x\033"}).usageError, "unknown option '--x\\033'");
  EXPECT_EQ(UsageLine(),
            "Usage: plv-edit [OPTION]... [--] [FILE...]; plv-edit --help lists the options");
}

TEST_F(ParseCommandLineTest, PrintJsonSetAndCatalogueAreOneActionWithTheFileWordsBehind) {
  struct Case {
    Words arguments;
    Action action;
    Words fileWords;
    // Taken in order and not checked for KEY=VALUE at this stage, so "--print" right after --set
    // is stored as a setting. Settings read before or after a conflict are kept: {"--json",
    // "--set", "a=b"} fails but still holds "a=b".
    Words settings;
    // A conflict names the two options in the order given. The text can be set although the action
    // is not kUsageError, as in {"--print", "--json", "-V"}, so action decides whether it matters.
    std::string usageError;
  } cases[] = {
      {{"--print"}, Action::kPrint, {}, {}, ""},
      {{"--json", "my", "bbs.dir"}, Action::kJson, {"my", "bbs.dir"}, {}, ""},
      {{"--print", "--print", "t.dir"}, Action::kPrint, {"t.dir"}, {}, ""},
      {{"--no-mouse", "--json", "--", "--set"}, Action::kJson, {"--set"}, {}, ""},
      {{"--set", "name=x", "--set", "lines=5", "t.dir"},
       Action::kSet,
       {"t.dir"},
       {"name=x", "lines=5"},
       ""},
      // --set takes the next word whatever it is; the file words come after it.
      {{"--set", "--print", "--", "x"}, Action::kSet, {"x"}, {"--print"}, ""},
      {{"--set", "--", "x"}, Action::kSet, {"x"}, {"--"}, ""},
      {{"--set", "-y", "x"}, Action::kSet, {"x"}, {"-y"}, ""},
      {{"t.dir", "--print"}, Action::kEdit, {"t.dir", "--print"}, {}, ""},
      {{"--", "--json"}, Action::kEdit, {"--json"}, {}, ""},
      {{"--catalogue"}, Action::kCatalogue, {}, {}, ""},
      {{"--catalogue", "--json"}, Action::kCatalogue, {}, {}, ""},
      {{"--json", "--catalogue"}, Action::kCatalogue, {}, {}, ""},
      {{"--catalogue", "t.dir"}, Action::kUsageError, {"t.dir"}, {}, "--catalogue takes no FILE"},
      {{"--catalogue", "--print"},
       Action::kUsageError,
       {},
       {},
       "--catalogue and --print cannot be used together"},
      {{"--set", "a=b", "--catalogue"},
       Action::kUsageError,
       {},
       {"a=b"},
       "--set and --catalogue cannot be used together"},
      {{"--print", "--json"},
       Action::kUsageError,
       {},
       {},
       "--print and --json cannot be used together"},
      {{"--set", "a=b", "--json", "t.dir"},
       Action::kUsageError,
       {"t.dir"},
       {"a=b"},
       "--set and --json cannot be used together"},
      {{"--json", "--set", "a=b"},
       Action::kUsageError,
       {},
       {"a=b"},
       "--json and --set cannot be used together"},
      {{"--set"}, Action::kUsageError, {}, {}, "--set needs KEY=VALUE"},
      {{"--set", "a=b", "--set"}, Action::kUsageError, {}, {"a=b"}, "--set needs KEY=VALUE"},
      // --help and --version win over everything.
      {{"--print", "--help"}, Action::kHelp, {}, {}, ""},
      {{"--print", "--json", "-V"},
       Action::kVersion,
       {},
       {},
       "--print and --json cannot be used together"},
  };
  for (const Case& c : cases) {
    const CommandLine result = ParseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action) << Shown(c.arguments);
    EXPECT_EQ(result.fileWords, c.fileWords) << Shown(c.arguments);
    EXPECT_EQ(result.settings, c.settings) << Shown(c.arguments);
    EXPECT_EQ(result.usageError, c.usageError) << Shown(c.arguments);
  }
  // --json does not conflict with --catalogue and leaves the action at kCatalogue, so only this
  // field tells the two forms apart.
  EXPECT_TRUE(ParseCommandLine({"--catalogue", "--json"}).json);
  EXPECT_FALSE(ParseCommandLine({"--catalogue"}).json);
}

TEST_F(ParseCommandLineTest, SetFromNamesOneFileWhoseLinesStandWhereItStands) {
  struct Case {
    Words arguments;
    Action action;
    // "-" is accepted here, though as a word of its own it is an unknown option; an empty word
    // counts as missing. When the option is repeated, the first name stays: "f", not "g".
    std::string settingsFile;
    // The number of --set settings read before --set-from. With "a=b" before it and "c=d" after it
    // this is 1, so the file's lines belong between the two. It is also 0 when no file was named.
    size_t settingsFileAt;
    std::string usageError;
  } cases[] = {
      {{"--set-from", "-", "b.dir"}, Action::kSet, "-", 0, ""},
      {{"--set", "a=b", "--set-from", "f", "--set", "c=d"}, Action::kSet, "f", 1, ""},
      {{"--set-from"}, Action::kUsageError, "", 0, "--set-from needs FILE"},
      {{"--set-from", ""}, Action::kUsageError, "", 0, "--set-from needs FILE"},
      {{"--set-from", "f", "--set-from", "g"},
       Action::kUsageError,
       "f",
       0,
       "--set-from is given once"},
      {{"--print", "--set-from", "f"},
       Action::kUsageError,
       "f",
       0,
       "--print and --set-from cannot be used together"},
  };
  for (const Case& c : cases) {
    const CommandLine result = ParseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action) << Shown(c.arguments);
    EXPECT_EQ(result.settingsFile, c.settingsFile) << Shown(c.arguments);
    EXPECT_EQ(result.settingsFileAt, c.settingsFileAt) << Shown(c.arguments);
    EXPECT_EQ(result.usageError, c.usageError) << Shown(c.arguments);
  }
}

TEST(UsageTextTest, ListsEveryOptionAndSaysOtherWordsAreFileNames) {
  const std::string usage = UsageText();
  EXPECT_EQ(usage.rfind("Usage: plv-edit ", 0), 0u);
  // The newline and two blanks tie each option to the start of its own line. The blanks after the
  // last "--" keep it from matching "--help" and the others.
  for (const char* option : {"--help, -h", "--version, -V", "--no-mouse", "--mouse", "--print",
                             "--json", "--set KEY=VALUE", "--set-from FILE", "--catalogue", "--  "})
    EXPECT_NE(usage.find(std::string("\n  ") + option), std::string::npos) << option;
  // A leading "./" makes any such name a file word, because the word no longer starts with "-".
  EXPECT_NE(usage.find("./-x"), std::string::npos);
  // The keys of --set, each as a word of its own.
  for (const char* key : {"name", "phone1", "baud4", "graphics", "door", "language", "rip-language",
                          "script", "conference", "lines", "flags"})
    EXPECT_TRUE(std::regex_search(usage, std::regex(std::string("[ \n]") + key + "[ \n]"))) << key;
  for (const char* heading : {"Keys:", "Files:", "Exit status:"})
    EXPECT_NE(usage.find(std::string("\n") + heading), std::string::npos) << heading;
  // A short usage: it fits an 80-column terminal line by line.
  size_t lineStart = 0;
  // end is the newline itself, so end - lineStart is the line's length without it: for "abc\n" at
  // 0 that is 3, and the next line starts at 4. Text after the last newline is not measured, but
  // the check below rules out such a rest.
  for (size_t end; (end = usage.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
    EXPECT_LE(end - lineStart, 79u) << usage.substr(lineStart, end - lineStart);
  EXPECT_EQ(usage.back(), '\n');
}

TEST(VersionTextTest, IsTheProgramNameAndADottedVersion) {
  // regex_match has to cover the whole text, so three numbers and one final newline are required:
  // "plv-edit 1.2.3\n" passes, "plv-edit 1.2\n" does not. The numbers are left open, so a new
  // version needs no change here.
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("plv-edit [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << VersionText();
}

}  // namespace
}  // namespace app
