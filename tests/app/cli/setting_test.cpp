/*
 * Tests how a KEY=VALUE argument becomes a Setting and how settings act on a Document.
 * ParseSetting checks the key, the length and the characters and puts any fault into its error
 * string; ApplySetting then changes the field or the flags. ParseSettings takes a whole list and
 * gives nothing back if one argument is bad, so a caller is not left with half of it.
 */
#include "app/cli/setting.h"

#include <gtest/gtest.h>

#include "app/cli/field_keys.h"

namespace app {
namespace {

// Applies the arguments in order to its own copy of the document, so a later one works on what the
// earlier ones left.
Document Applied(std::initializer_list<const char*> arguments, Document document = {}) {
  for (const char* argument : arguments) {
    std::string error;
    const std::optional<Setting> setting = ParseSetting(argument, error);
    EXPECT_TRUE(setting) << argument << ": " << error;
    if (setting) ApplySetting(*setting, document);
  }
  return document;
}

TEST(SettingTest, SetsTheFieldWithTheFormsLetterCase) {
  const Document document =
      Applied({"name=My bbs \u00e9", "door=qwk \u00e9", "phone1=+1 (555) ext. 9", "script="});
  // Fields are held filled with blanks to their width, hence the trimming. Field 14 is compared
  // untrimmed below to show that an empty value gives eight blanks.
  EXPECT_EQ(kit::TrimRight(document.record.Field(1)), "My bbs \x82");
  EXPECT_EQ(kit::TrimRight(document.record.Field(11)), "QWK \x82");  // only a-z have a case
  EXPECT_EQ(kit::TrimRight(document.record.Field(2)), "+1 (555) EXT. 9");
  EXPECT_EQ(document.record.Field(14), std::string(8, ' '));
}

TEST(SettingTest, LaterSettingsWinAndEmptyBlanksTheField) {
  Document file;
  file.record.Field(15) = "12   ";
  file.flags.Set(3);
  // The second conference value replaces the first, but signed flag changes add up: from 3, "+4"
  // gives 3 and 4, and "+5,-3" then gives 4 and 5.
  const Document document =
      Applied({"conference=7", "conference=", "lines=10", "flags=+4", "flags=+5,-3"}, file);
  EXPECT_EQ(document.record.Field(15), std::string(5, ' '));
  EXPECT_EQ(kit::TrimRight(document.record.Field(16)), "10");
  EXPECT_FALSE(document.flags.IsSet(3));
  EXPECT_TRUE(document.flags.IsSet(4));
  EXPECT_TRUE(document.flags.IsSet(5));
}

TEST(SettingTest, AFaultNamesTheKeyAndWhatIsWrong) {
  // Length is counted in characters, not in UTF-8 bytes: nine é take 18 bytes and are reported as
  // 9. A control code in an unknown key is shown as \033, so the message does not send it raw to
  // the terminal.
  const std::pair<const char*, const char*> cases[] = {
      {"name", "--set name: no '=' between KEY and VALUE"},
      {"", "--set : no '=' between KEY and VALUE"},
      {"=x", "--set : no such key; the keys are name, phone1, "},
      {"Name=x", "--set Name: no such key; the keys are name, phone1, "},
      {"fone1=555", "--set fone1: no such key; the keys are name, "},
      {"\x1b[2J=x", "--set \\033[2J: no such key"},
      {"graphics=YN", "--set graphics: too long: the field holds 1 character, not 2"},
      {"baud1=1200000", "--set baud1: too long: the field holds 6 characters, not 7"},
      {"script=\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
       "--set script: too long: the field holds 8 characters, not 9"},
      {"name=\u20ac", "--set name: U+20AC has no code page 437 form"},
      {"door=\\x1a", "--set door: code 26"},
      {"flags=41", "--set flags: \"41\" is not a flag number 1-40"},
      {"flags=1,-2", "--set flags: signed and unsigned items mixed"},
  };
  for (const auto& [argument, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseSetting(argument, error)) << argument;
    EXPECT_EQ(error.rfind(message, 0), 0u) << argument << ": " << error;
  }
  std::string error;
  // The prefixes above stop early in the list of keys, so this checks its end.
  ParseSetting("fone1=1", error);
  EXPECT_NE(error.find("conference, lines, flags"), std::string::npos) << error;
}

TEST(SettingTest, ASetOfArgumentsIsRefusedWholeForOneFault) {
  std::string error;
  const std::optional<std::vector<Setting>> good =
      ParseSettings({"name=a", "flags=+2", "lines=9"}, error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->size(), 3u);
  EXPECT_EQ((*good)[1].target, KeyTarget::Flags());
  // The bad argument stands between good ones, and the closing "x" is bad as well. The error has
  // to name the first fault, not the last.
  for (const char* bad : {"fone1=1", "baud1=1234567", "flags=0", "name", "name=\\x1a"}) {
    EXPECT_FALSE(ParseSettings({"name=Changed", bad, "lines=1", "x"}, error)) << bad;
    // For "name", which has no equals sign, find gives npos and substr keeps the whole word as the
    // key.
    EXPECT_EQ(
        error.rfind("--set " + std::string(bad).substr(0, std::string(bad).find('=')) + ":", 0), 0u)
        << error;
  }
}

TEST(SettingTest, OnlyTheFirstEqualsSignEndsTheKey) {
  const Document document = Applied({"door=a=b", "name==x"});
  EXPECT_EQ(kit::TrimRight(document.record.Field(11)), "A=B");
  EXPECT_EQ(kit::TrimRight(document.record.Field(1)), "=x");
}

}  // namespace
}  // namespace app
