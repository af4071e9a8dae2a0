#include "app/cli/settings_file.h"

#include <gtest/gtest.h>

#include "app/cli/record_text.h"

namespace app {
namespace {

// The document the settings of text make of a blank one, as --print shows it.
std::string Applied(std::string_view text, std::string& error) {
  const std::optional<std::vector<Setting>> settings = ParseSettingLines(text, "b.txt", error);
  if (!settings) return "refused";
  Document document;
  for (const Setting& setting : *settings) ApplySetting(setting, document);
  return RecordLines(document);
}

TEST(SettingLinesTest, PrintedLinesSetTheirFieldsAndTheRestIsPassedOver) {
  Document board;
  kit::SetFixed(board.record.Field(1), "Night Owl");
  kit::SetFixed(board.record.Field(15), "12");
  board.flags.Set(3);
  board.flags.Set(5);
  const std::string printed = RecordLines(board);
  std::string error;
  // --print's own lines, with CR LF line ends, blank and # lines, and no last line end.
  const std::string cases[] = {
      printed, "# a note\n\n" + printed + "   \n\t\n# ... 2 more\n",
      "name=Night Owl\r\nconference=12\r\nflags=3,5",
      "name=Other\nflags=1\nname=Night Owl\nflags=3,5\nconference=12\n",  // later lines win
  };
  for (const std::string& text : cases) EXPECT_EQ(Applied(text, error), printed) << text;
  EXPECT_EQ(Applied("", error), RecordLines(Document()));
}

TEST(SettingLinesTest, AWrongLineIsNamedWithItsNumberAndNothingIsSet) {
  const std::pair<std::string, std::string> cases[] = {
      {"name=x\n\nfone1=5\n", "b.txt line 3: fone1: no such key; the keys are "},
      {"# x\r\nname\r\n", "b.txt line 2: name: no '=' between KEY and VALUE"},
      {"baud1=1234567", "b.txt line 1: baud1: too long: the field holds 6 characters, not 7"},
      {"\x1b[2J=1\n", "b.txt line 1: \\033[2J: no such key; the keys are "},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseSettingLines(text, "b.txt", error)) << text;
    EXPECT_EQ(error.substr(0, message.size()), message) << text;
  }
}

}  // namespace
}  // namespace app
