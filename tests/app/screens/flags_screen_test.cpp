#include "app/screens/flags_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/formats/catalogue_reader.h"
#include "app/formats/directory_file.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/test_keys.h"

namespace app {
namespace {

using kit::KeyCode;
namespace key = kit::key;

// A catalogue numbering its records 1..count, descriptions "Flag n".
std::string NumberedCatalogue(int count) {
  std::string bytes = "Number,Flag,Level,Description\r\n";
  for (int n = 1; n <= count; ++n)
    bytes +=
        std::to_string(n) + "," + std::to_string(n) + ",0,\"Flag " + std::to_string(n) + "\"\r\n";
  return bytes;
}

TEST(FlagLine, LaysOutMarkAndDescriptionInEightyColumns) {
  FlagCatalogue catalogue;
  catalogue.Add(1, "Fast");
  catalogue.Add(2, "Ask  users");
  catalogue.Add(3, std::string(80, 'x'));
  FlagSet flags;
  flags.Set(2);
  EXPECT_EQ(FlagLine(catalogue, flags, 1), "   Fast" + std::string(73, ' '));
  EXPECT_EQ(FlagLine(catalogue, flags, 2), " \xFB Ask  users" + std::string(67, ' '));
  EXPECT_EQ(FlagLine(catalogue, flags, 3), "   " + std::string(77, 'x'));
}

// The check mark is the flag's: every row of a number that is set carries it, rows of numbers
// the file cannot hold never do.
TEST(FlagLine, TheMarkComesFromTheFlags) {
  FlagSet flags;
  for (int n : {2, 5, 40}) flags.Set(n);
  const int numbers[] = {10, 5, 41, 2, 0, 40, 5, -3};
  const bool marked[] = {false, true, false, true, false, true, true, false};
  FlagCatalogue catalogue;
  for (int n : numbers) catalogue.Add(n, "x");
  for (int i = 1; i <= catalogue.Count(); ++i)
    EXPECT_EQ(FlagLine(catalogue, flags, i)[1] == static_cast<char>(kCheckMark), marked[i - 1])
        << "row " << i << ", flag " << numbers[i - 1];
}

// The flags screen run in-process on a catalogue read from bytes; the file sets flags 2 and 5.
struct FlagsRun {
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  test_support::TestKeys runKeys;
  FlagSet flags;
  FlagCatalogue catalogue;
  explicit FlagsRun(bool colors = true) : backend(colors) {
    flags.Set(2);
    flags.Set(5);
  }
  void Run(const std::string& bytes, const std::vector<KeyCode>& keys) {
    if (!bytes.empty()) {
      TextReader reader = TextReader::FromBytes(bytes);
      catalogue = ReadFlagCatalogue(reader);
    }
    backend.Type(keys);
    RunFlagsScreen(console, catalogue, flags, runKeys);
  }
  std::vector<int> CheckedItems() const {
    std::vector<int> checked;
    for (int i = 1; i <= catalogue.Count(); ++i)
      if (flags.IsSet(catalogue.Item(i).number)) checked.push_back(i);
    return checked;
  }
  // The flag lines the save writes: everything behind the version and the sixteen fields.
  std::vector<std::string> SavedFlagLines() const {
    const std::string bytes = CanonicalBytes(EntryRecord(), catalogue, flags);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes.substr(at, end - at));
    if (lines.size() < 17) return {"(short file)"};
    return {lines.begin() + 17, lines.end()};
  }
};

using test_support::RowText;

bool RowAttrIs(const kit::Screen& screen, int row, int attr) {
  for (int col = 1; col <= kit::kColumns; ++col)
    if (screen.At(row, col).attr != attr) return false;
  return true;
}

TEST(RunFlagsScreen, DrawsBarsTextsAndTheMarkedList) {
  for (const bool colors : {true, false}) {
    for (const bool help : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "colors " << colors << " help " << help);
      FlagsRun run(colors);
      run.runKeys.helpHint = help;
      run.Run(NumberedCatalogue(25), {key::kEsc});
      ASSERT_EQ(run.backend.presented.size(), 1u);
      const kit::Screen& s = run.backend.presented[0];
      const int bar = colors ? 31 : 112;
      const int normal = colors ? 112 : 15;
      const int highlight = colors ? 15 : 112;
      for (int row : {1, 2, 3, 23, 24, 25}) EXPECT_TRUE(RowAttrIs(s, row, bar)) << row;
      EXPECT_EQ(RowText(s, 1), std::string(80, ' '));
      EXPECT_EQ(RowText(s, 2),
                " Parlavine BBS Flags" + std::string(38, ' ') + "Press SPACE to toggle ");
      EXPECT_EQ(RowText(s, 3), std::string(80, '\xDC'));
      EXPECT_EQ(RowText(s, 23), std::string(80, '\xDF'));
      EXPECT_EQ(RowText(s, 24), std::string(80, ' '));
      EXPECT_EQ(RowText(s, 25),
                (help ? " Press F1 for help" + std::string(44, ' ') : std::string(62, ' ')) +
                    "Press ESC to quit ");
      // Items 1-19 on rows 4-22, the bar on the first; items 2 and 5 carry the mark.
      for (int item = 1; item <= 19; ++item) {
        const int row = 3 + item;
        std::string want(80, ' ');
        want.replace(3, std::string("Flag " + std::to_string(item)).size(),
                     "Flag " + std::to_string(item));
        if (item == 2 || item == 5) want[1] = static_cast<char>(kCheckMark);
        EXPECT_EQ(RowText(s, row), want) << "row " << row;
        EXPECT_TRUE(RowAttrIs(s, row, item == 1 ? highlight : normal)) << "row " << row;
      }
    }
  }
}

TEST(RunFlagsScreen, SpaceTogglesAndOtherKeysReopenOnTheRememberedItem) {
  const struct {
    const char* what;
    std::vector<KeyCode> keys;
    std::vector<int> checked;
  } cases[] = {
      {"Esc changes nothing", {key::kEsc}, {2, 5}},
      {"Space clears a mark", {key::kDown, key::kSpace, key::kEsc}, {5}},
      {"Space again sets it", {key::kDown, key::kSpace, key::kSpace, key::kEsc}, {2, 5}},
      {"Space sets a mark", {key::kSpace, key::kEsc}, {1, 2, 5}},
      {"Enter reopens on item 1 before any Space",
       {key::kDown, key::kDown, key::kDown, key::kEnter, key::kSpace, key::kEsc},
       {1, 2, 5}},
      {"Enter reopens on the item of the last Space",
       {key::kDown, key::kDown, key::kSpace, key::kDown, key::kDown, key::kEnter, key::kDown,
        key::kSpace, key::kEsc},
       {2, 3, 4, 5}},
      {"a letter and Tab reopen on the remembered item",
       {key::kDown, key::kDown, 'x', key::kTab, key::kSpace, key::kEsc},
       {1, 2, 5}},
      {"PgDn and PgUp jump as Right and Left",
       {key::kPgDn, key::kSpace, key::kPgDn, key::kSpace, key::kPgUp, key::kSpace, key::kEsc},
       {2, 5, 6, 20, 25}},
      {"End and Home go to the last and the first flag",
       {key::kEnd, key::kSpace, key::kHome, key::kSpace, key::kEsc},
       {1, 2, 5, 25}},
      {"F1 remembers the item under the bar",
       {key::kDown, key::kDown, key::kF1, key::kSpace, key::kEsc},
       {2, 3, 5}},
      {"past the first page", std::vector<KeyCode>(21, key::kDown), {2, 5, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlagsRun run;
    std::vector<KeyCode> keys = c.keys;
    if (keys.back() != key::kEsc) keys.insert(keys.end(), {key::kSpace, key::kEsc});
    run.Run(NumberedCatalogue(25), keys);
    EXPECT_EQ(run.CheckedItems(), c.checked);
    EXPECT_EQ(run.backend.KeysLeft(), 0u);
  }
}

// A click on a row moves the bar there; a click on the bar's row or on the check column of any
// row switches the flag as Space does; the wheel moves the bar; pastes do nothing.
TEST(RunFlagsScreen, ClicksAndTheWheelSwitchAndMovePastesDoNot) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> clicks;  // rows and columns, then Space and Esc
    std::vector<int> checked;                 // after the Space on the bar
  } cases[] = {
      {"a click moves the bar", {{7, 30}}, {2, 4, 5}},
      {"a click on the bar switches", {{4, 30}}, {2, 5}},
      {"a second click on the row switches", {{6, 30}, {6, 50}}, {2, 5}},
      {"the check column switches at once, on any row, and takes the bar", {{8, 2}, {5, 2}}, {2}},
      {"the bands below and above the list do nothing", {{2, 10}, {23, 2}, {25, 70}}, {1, 2, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlagsRun run;
    for (const auto& [row, col] : c.clicks) run.backend.Click(row, col);
    // Space on the bar, then leave: shows where the clicks left it.
    run.Run(NumberedCatalogue(25), {key::kSpace, key::kEsc});
    EXPECT_EQ(run.CheckedItems(), c.checked);
    EXPECT_EQ(run.backend.KeysLeft(), 0u);
  }
  FlagsRun run;
  run.backend.Wheel(false);
  run.backend.Wheel(false);
  run.backend.Wheel(true);
  run.backend.Paste(" \n");
  run.backend.Send({kit::InputEvent::Pasted(key::kEsc), kit::InputEvent::Pasted(key::kDown)});
  run.Run(NumberedCatalogue(25), {key::kSpace, key::kEsc});
  EXPECT_EQ(run.CheckedItems(), (std::vector<int>{5}));
}

TEST(RunFlagsScreen, TheChangedMarkShowsWhenTheListReopens) {
  FlagsRun run;
  run.Run(NumberedCatalogue(25), {key::kDown, key::kSpace, key::kSpace, key::kEsc});
  // One screen per key read: after the first Space the mark of item 2 (row 5) is gone.
  ASSERT_EQ(run.backend.presented.size(), 4u);
  EXPECT_EQ(run.backend.presented[1].At(5, 2).ch, kCheckMark);
  EXPECT_EQ(run.backend.presented[2].At(5, 2).ch, ' ');
  EXPECT_EQ(run.backend.presented[3].At(5, 2).ch, kCheckMark);
  // The list reopened on the toggled item, with the bar on it.
  EXPECT_EQ(run.backend.presented[2].At(5, 10).attr, 15);
}

// A number listed twice is one flag: Space on either row switches both marks, on the screen
// at once, and the save keeps or drops the flag with them.
TEST(RunFlagsScreen, RowsSharingANumberSwitchTogether) {
  const std::string catalogue = "H\r\n1,5,0,Five\r\n2,7,0,Seven\r\n3,5,0,Five again\r\n";
  const struct {
    const char* what;
    std::vector<KeyCode> keys;
    std::vector<int> checked;
    std::vector<std::string> lines;
  } cases[] = {
      {"the first row off", {key::kSpace, key::kEsc}, {}, {"2 "}},
      {"the second row off", {key::kDown, key::kDown, key::kSpace, key::kEsc}, {}, {"2 "}},
      {"off on one, on on the other",
       {key::kSpace, key::kDown, key::kDown, key::kSpace, key::kEsc},
       {1, 3},
       {"5 ", "2 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlagsRun run;
    run.Run(catalogue, c.keys);
    EXPECT_EQ(run.CheckedItems(), c.checked);
    EXPECT_EQ(run.SavedFlagLines(), c.lines);
    // The screen after the last Space shows both rows as the flag is.
    const kit::Screen& last = run.backend.presented.back();
    const bool on = !c.checked.empty();
    EXPECT_EQ(last.At(4, 2).ch == kCheckMark, on);
    EXPECT_EQ(last.At(6, 2).ch == kCheckMark, on);
  }
}

TEST(RunFlagsScreen, SkipsTheScreenWithoutRecords) {
  for (const std::string& catalogue : {std::string(), std::string("Header only\r\n")}) {
    SCOPED_TRACE(catalogue.empty() ? "no catalogue" : "header only");
    FlagsRun run;
    run.Run(catalogue, {});
    EXPECT_TRUE(run.catalogue.Empty());
    EXPECT_TRUE(run.backend.presented.empty());
    EXPECT_EQ(run.console.screen().At(1, 1).attr, 7);  // nothing drawn
    EXPECT_EQ(run.SavedFlagLines(), (std::vector<std::string>{"2 ", "5 "}));
  }
}

// A record whose number the file cannot hold (outside 1-40) is shown, but Space and a click on
// its check column only beep; the flags around it switch as ever.
TEST(RunFlagsScreen, AFlagTheFileCannotHoldIsShownButNotSwitchedOn) {
  FlagsRun run;
  run.backend.Type({key::kDown, key::kSpace, key::kDown, key::kSpace, key::kDown, key::kSpace,
                    key::kDown, key::kSpace, key::kHome, key::kSpace});
  run.backend.Click(5, 2);  // the check column of record 2, numbered 41
  run.Run("H\r\n1,40,0,Forty\r\n2,41,0,Big\r\n3,0,0,Zero\r\n4,-3,0,Minus\r\n5,1,0,One\r\n",
          {key::kEsc});
  EXPECT_EQ(run.CheckedItems(), (std::vector<int>{1, 5}));
  EXPECT_EQ(run.backend.tones.size(), 4u) << "a beep for each refused switch";
  EXPECT_EQ(RowText(run.backend.presented.front(), 5).substr(3, 3), "Big");
}

TEST(RunFlagsScreen, SavesTheCheckedItemsCatalogueNumbers) {
  const struct {
    const char* what;
    std::string catalogue;
    std::vector<KeyCode> keys;
    std::vector<std::string> lines;
  } cases[] = {
      {"numbered 1..n, unchanged", NumberedCatalogue(5), {key::kEsc}, {"2 ", "5 "}},
      {"numbered 1..n, toggled",
       NumberedCatalogue(5),
       {key::kDown, key::kSpace, key::kDown, key::kDown, key::kSpace, key::kEsc},
       {"4 ", "5 "}},
      // Flag 41 is shown but the file cannot hold it, so Space does not switch it on; flag 5
      // stands twice and is written once; the order is the list's.
      {"other numbers",
       "H\r\n1,10,0,Ten\r\n2,5,0,Five\r\n3,41,0,Big\r\n4,2,0,Two\r\n5,5,0,Five again\r\n",
       {key::kSpace, key::kDown, key::kDown, key::kSpace, key::kEsc},
       {"10 ", "5 ", "2 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlagsRun run;
    run.Run(c.catalogue, c.keys);
    EXPECT_EQ(run.SavedFlagLines(), c.lines);
  }
}

}  // namespace
}  // namespace app
