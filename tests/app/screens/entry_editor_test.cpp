#include "app/screens/entry_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/screens/field_help.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/test_keys.h"

namespace app {
namespace {

using kit::KeyCode;
using kit::SetFixed;
using kit::TrimRight;
namespace key = kit::key;

using test_support::GridText;
using test_support::ReadableRow;
using test_support::RowText;

class EntryEditorTest : public ::testing::Test {
 protected:
  EntryEditorTest() { console.ClearScreen(); }

  void Run(const std::vector<KeyCode>& typed) {
    backend.Type(typed);
    RunEntryEditor(console, record, {"board.dir"}, runKeys);
    EXPECT_EQ(backend.KeysLeft(), 0u);
  }
  // Keys that move from field 1 to field f.
  static std::vector<KeyCode> DownTo(int f) {
    return std::vector<KeyCode>(static_cast<size_t>(f - 1), key::kDown);
  }

  // The row the cursor was on at each key read in a field: which field was being edited.
  // Grids shown with the cursor hidden (handing the terminal to a child) do not count.
  std::vector<int> EditedRows() const {
    std::vector<int> rows;
    for (const kit::Screen& s : backend.presented)
      if (!s.cursor.Hidden()) rows.push_back(s.cursor.row);
    return rows;
  }

  test_support::TestKeys runKeys;
  EntryRecord record;
  kit::ScriptedBackend backend;
  kit::Console console{backend};
};

TEST_F(EntryEditorTest, DrawsTheWholeForm) {
  runKeys.helpHint = true;
  SetFixed(record.Field(1), "Night Owl BBS");
  SetFixed(record.Field(2), "1-555-0100");
  SetFixed(record.Field(3), "28800");
  SetFixed(record.Field(10), "Y");
  SetFixed(record.Field(11), "QWK");
  SetFixed(record.Field(16), "99");
  Run({key::kEsc});
  const std::string expected =
      " Parlavine 2.00 PLV.DIR editor                                        board.dir\n"
      "+------------------------------------------------------------------------------+\n"
      "| BBS system name........ Night Owl BBS                                        |\n"
      "| Telephone #1........... 1-555-0100                                           |\n"
      "| Baud rate #1........... 28800                                                |\n"
      "| Telephone #2...........                                                      |\n"
      "| Baud rate #2...........                                                      |\n"
      "| Telephone #3...........                                                      |\n"
      "| Baud rate #3...........                                                      |\n"
      "| Telephone #4...........                                                      |\n"
      "| Baud rate #4...........                                                      |\n"
      "| Graphics (Y/N/R/V)..... Y                                                    |\n"
      "| Mail door command...... QWK                                                  |\n"
      "| Language number........                                                      |\n"
      "| RIP language number....                                                      |\n"
      "| Script name............                                                      |\n"
      "| Conference number......                                                      |\n"
      "| Lines per message...... 99                                                   |\n"
      "+------------------------------------------------------------------------------+\n"
      "\n"
      "  This is the name of your bulletin board system.\n"
      "\n"
      "\n"
      "\n"
      " Press the [ESC] key to continue...                         Press [F1] for help\n";
  EXPECT_EQ(GridText(console.screen()), expected);
}

// The file's name ends in column 79 of the title row, in the bar's colours, with what kind of
// file it is; a name too long for the row is shortened in its middle, two blanks after the title.
TEST_F(EntryEditorTest, TheTitleRowNamesTheFile) {
  using State = EditedFile::State;
  const std::string title = " Parlavine 2.00 PLV.DIR editor";
  const std::string longName = std::string(30, 'a') + std::string(30, 'z');
  struct Case {
    EditedFile file;
    std::string shown;
  } cases[] = {
      {{"board.dir", State::kExisting}, "board.dir"},
      {{"board.dir", State::kNew}, "board.dir (new)"},
      {{"board.dir", State::kReadOnly}, "board.dir (read-only)"},
      {{longName, State::kExisting}, std::string(22, 'a') + "..." + std::string(22, 'z')},
      {{longName, State::kNew}, std::string(19, 'a') + "..." + std::string(19, 'z') + " (new)"},
      {{longName, State::kReadOnly},
       std::string(16, 'a') + "..." + std::string(16, 'z') + " (read-only)"},
      {{std::string(47, 'n'), State::kExisting}, std::string(47, 'n')},  // fits exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.name);
    kit::ScriptedBackend caseBackend;
    kit::Console caseConsole(caseBackend);
    caseBackend.Type({key::kEsc});
    RunEntryEditor(caseConsole, record, c.file, runKeys);
    const std::string row = ReadableRow(caseConsole.screen(), 1);
    EXPECT_EQ(row, title + std::string(79 - title.size() - c.shown.size(), ' ') + c.shown + " ");
    EXPECT_EQ(row.compare(title.size(), 2, "  "), 0) << "two blanks after the title";
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(caseConsole.screen().At(1, col).attr, 112) << col;
  }
}

TEST_F(EntryEditorTest, NoF1HintWithoutHelpProgram) {
  Run({key::kEsc});
  EXPECT_EQ(ReadableRow(console.screen(), 25),
            " Press the [ESC] key to continue..." + std::string(45, ' '));
}

struct AttrCase {
  const char* area;
  int row, col;
  int colour, mono;
};

const AttrCase kAreaAttrs[] = {
    {"title bar", 1, 1, 112, 112},        {"title text", 1, 2, 112, 112},
    {"frame corner", 2, 1, 15, 15},       {"frame side", 10, 80, 15, 15},
    {"frame bottom", 19, 40, 15, 15},     {"label area edge", 3, 2, 30, 7},
    {"label text", 18, 3, 30, 7},         {"label area gap", 10, 26, 30, 7},
    {"value area", 3, 27, 31, 15},        {"value area end", 18, 79, 31, 15},
    {"help area", 20, 1, 78, 112},        {"help text", 21, 3, 78, 112},
    {"help area end", 24, 80, 78, 112},   {"status bar", 25, 1, 112, 112},
    {"status bar end", 25, 80, 112, 112},
};

TEST(EntryEditorColours, EachAreaHasItsColourOrMonochromeAttribute) {
  const struct {
    bool colors;
    std::vector<KeyCode> keys;  // the edited field: its row, first and last cells
    int row, first, last;
  } displays[] = {{true, {key::kEsc}, 3, 27, 66}, {false, {key::kDown, key::kEsc}, 4, 27, 46}};
  for (const auto& d : displays) {
    SCOPED_TRACE(d.colors ? "colour" : "monochrome");
    kit::ScriptedBackend backend(d.colors);
    kit::Console console(backend);
    test_support::TestKeys runKeys;
    EntryRecord record;
    console.ClearScreen();
    backend.Type(d.keys);
    RunEntryEditor(console, record, {"board.dir"}, runKeys);
    for (const AttrCase& c : kAreaAttrs)
      EXPECT_EQ(console.screen().At(c.row, c.col).attr, d.colors ? c.colour : c.mono) << c.area;
    // The field being edited, in the grid shown while waiting for its last key.
    const kit::Screen& editing = backend.presented.at(d.keys.size() - 1);
    EXPECT_EQ(editing.At(d.row, d.first).attr, 112);
    EXPECT_EQ(editing.At(d.row, d.last).attr, 112);
    EXPECT_EQ(editing.At(d.row, d.last + 1).attr, d.colors ? 31 : 15);
  }
}

TEST_F(EntryEditorTest, MovesBetweenFieldsWithWrapAround) {
  struct {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<int> rows;  // row edited at each key read
  } cases[] = {
      {"Up from field 1 goes to field 16", {key::kUp, key::kEsc}, {3, 18}},
      {"Down and Enter move on", {key::kDown, key::kEnter, key::kEsc}, {3, 4, 5}},
      {"Up moves back", {key::kDown, key::kDown, key::kUp, key::kEsc}, {3, 4, 5, 4}},
      {"Down from field 16 goes to field 1", {key::kUp, key::kDown, key::kEsc}, {3, 18, 3}},
      {"Enter from field 16 goes to field 1", {key::kUp, key::kEnter, key::kEsc}, {3, 18, 3}},
      {"Tab moves on, Shift-Tab back, as Down and Up",
       {key::kTab, key::kTab, key::kShiftTab, key::kEsc},
       {3, 4, 5, 4}},
      {"Shift-Tab from field 1 goes to field 16, Tab from 16 to 1",
       {key::kShiftTab, key::kTab, key::kEsc},
       {3, 18, 3}},
      {"F1, F2, F4, PgUp and PgDn stay",
       {key::kF1, key::kF2, key::kF4, key::kPgUp, key::kPgDn, key::kEsc},
       {3, 3, 3, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.presented.clear();
    Run(c.keys);
    EXPECT_EQ(EditedRows(), c.rows);
  }
}

// Keys without a character, modified ones too, end the field editor, and the screen starts the
// same field again at its first cell.
TEST_F(EntryEditorTest, ExtendedKeysStartTheSameFieldAgain) {
  for (const KeyCode extended :
       {key::kPgUp, key::kCtrlLeft, key::kCtrlRight, key::kCtrlHome, key::kCtrlEnd, key::kCtrlPgUp,
        key::kCtrlPgDn, key::kShiftF1, KeyCode(key::kCtrlF1 - 4), KeyCode(key::kAltF1 - 9),
        key::kF11, key::kF12}) {
    SCOPED_TRACE(extended);
    SetFixed(record.Field(1), "Hello");
    backend.presented.clear();
    // Two cells in, the key, then a letter: it lands on the first cell of the same field.
    Run({key::kRight, key::kRight, extended, 'X', key::kEsc});
    EXPECT_EQ(TrimRight(record.Field(1)), "Xello");
    for (int row : EditedRows()) EXPECT_EQ(row, 3);  // field 1 throughout
  }
}

TEST_F(EntryEditorTest, HelpTopicAndLinesFollowTheField) {
  struct {
    int field;
    int topic;
    std::string line1, line2, line3;
  } cases[] = {
      {1, 1, " This is the name of your bulletin board system.", "", ""},
      {8, 2, " This is the telephone number to dial to connect with your system.",
       " Parlavine provide up to four different numbers in case you have",
       " more telephone lines or 'hunt' groups."},
      {9, 3, " This is the MAXIMUM baud rate that this telephone number or 'hunt'",
       " group will support.  Enter the actual value - Parlavine will always",
       " limit the caller to the maximum baud rate THEIR modem supports."},
      {13, 7, " This entry is of interest to PCBoard systems.  If you wish the caller",
       " to use RIP emulation then this field stores the RIP langauge number",
       " defined on your BBS."},
      {14, 8, " This is the name of the script for Parlavine to execute when calling",
       " your system.", ""},
      {16, 10, " Parlavine uses this entry to tell when it should split long replies",
       " into two (or more) messages.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Visit field 2 first so that its three lines must be wiped by the shorter topics.
    std::vector<KeyCode> keys = {key::kDown, key::kUp};
    for (KeyCode k : DownTo(c.field)) keys.push_back(k);
    keys.push_back(key::kEsc);
    Run(keys);
    const kit::Screen& shown = backend.presented.back();
    auto helpLine = [&](int row) {
      std::string line = ReadableRow(shown, row).substr(1, 78);
      return line.erase(line.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(helpLine(21), c.line1);
    EXPECT_EQ(helpLine(22), c.line2);
    EXPECT_EQ(helpLine(23), c.line3);
  }
}

TEST_F(EntryEditorTest, StoresEditsWithLetterCase) {
  SetFixed(record.Field(1), "Night owl");
  SetFixed(record.Field(2), "555-abc");
  SetFixed(record.Field(14), "dial");
  // Field 1 keeps its case; field 2 is only passed through, yet its letters become capitals.
  // Then Up through the wrap-around to field 14.
  std::vector<KeyCode> keys = {key::kEnd, ' ',      'x',      key::kDown, key::kDown,
                               key::kUp,  key::kUp, key::kUp, key::kUp,   key::kUp,
                               'm',       'y',      'b',      key::kEsc};
  Run(keys);
  EXPECT_EQ(record.Field(1), "Night owl x" + std::string(29, ' '));
  EXPECT_EQ(record.Field(2), "555-ABC" + std::string(13, ' '));
  // Esc on field 14 stores what was typed there.
  EXPECT_EQ(record.Field(14), "MYBL    ");
  EXPECT_EQ(record.Field(3), "      ");
}

TEST_F(EntryEditorTest, FillingAFieldMovesToTheNext) {
  std::vector<KeyCode> keys = DownTo(10);
  keys.insert(keys.end(), {'y', 'q', 'w', 'k', key::kEsc});
  Run(keys);
  EXPECT_EQ(record.Field(10), "Y");
  EXPECT_EQ(record.Field(11), "QWK" + std::string(37, ' '));
  // The help area shows the mail door topic.
  EXPECT_NE(ReadableRow(console.screen(), 21).find(HelpLine(5, 1)), std::string::npos);
}

TEST_F(EntryEditorTest, FunctionKeysKeepTheField) {
  SetFixed(record.Field(1), "Hello");
  struct {
    const char* name;
    KeyCode fkey;
    std::string expect;
  } cases[] = {
      // F5 goes straight back into the field with the cursor where it was.
      {"F5", key::kF5, "HeXlo"},
      // F1 comes back to the screen, which starts the same field again at its first cell.
      {"F1", key::kF1, "Xello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetFixed(record.Field(1), "Hello");
    backend.presented.clear();
    Run({key::kRight, key::kRight, c.fkey, 'X', key::kEsc});
    EXPECT_EQ(TrimRight(record.Field(1)), c.expect);
    EXPECT_EQ(EditedRows(), (std::vector<int>{3, 3, 3, 3, 3}));
  }
}

// A UTF-8 name shows as its characters, one cell each, and is shortened by characters.
TEST_F(EntryEditorTest, AUtf8NameOnTheTitleRowShowsAsItsCharacters) {
  std::string accents;  // 60 times e acute: 120 bytes, 60 characters
  for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xC3\xA9.dir", "caf\x82.dir"},
      {accents, std::string(22, '\x82') + "..." + std::string(22, '\x82')},
  };
  for (const auto& [name, shown] : cases) {
    kit::ScriptedBackend caseBackend;
    kit::Console caseConsole(caseBackend);
    caseBackend.Type({key::kEsc});
    RunEntryEditor(caseConsole, record, {name, EditedFile::State::kExisting}, runKeys);
    EXPECT_EQ(RowText(caseConsole.screen(), 1, 80 - static_cast<int>(shown.size()), 79), shown);
  }
}

// A paste is typed into the fields as if typed, capitals rule included; each line break moves
// on as Enter does, so a paste of two lines fills two fields.
TEST_F(EntryEditorTest, APasteOfTwoLinesFillsTwoFields) {
  backend.Paste("Night owl\n555-abc\n");
  Run({key::kEsc});
  EXPECT_EQ(TrimRight(record.Field(1)), "Night owl");
  EXPECT_EQ(TrimRight(record.Field(2)), "555-ABC");
  EXPECT_EQ(EditedRows().back(), 5);  // Esc came on field 3
}

// A paste of one line per field fills one field per line: a line that fills its field exactly
// moves on once, not twice, and a longer one has what lies beyond the last cell dropped, so
// sixteen lines never wrap round over the first fields; the last line break stays in field 16,
// and nothing is lost, so nothing beeps.
TEST_F(EntryEditorTest, APasteOfOneLinePerFieldFillsOneFieldPerLine) {
  const std::vector<std::string> lines = {
      "Night Owl BBS",
      "555-0100-0101-0102-0",  // exactly the 20 cells of field 2
      "28800999",              // two characters more than field 3 holds
      "555-0200",
      "14400",
      "555-0300",
      "9600",
      "555-0400",
      "2400",
      "YES",  // field 10 holds one
      "QWK",
      "1",
      "2",
      "SCRIPT",
      "7",
      "99",
  };
  std::string pasted;
  for (const std::string& line : lines) pasted += line + "\n";
  backend.Paste(pasted);
  Run({key::kEsc});
  for (int f = 1; f <= kFieldCount; ++f) {
    const std::string want = lines[static_cast<size_t>(f - 1)].substr(0, record.Field(f).size());
    EXPECT_EQ(TrimRight(record.Field(f)), want) << "field " << f;
  }
  EXPECT_EQ(EditedRows().back(), 18) << "the last line break stayed in field 16";
  EXPECT_TRUE(backend.tones.empty());
}

// A paste of more lines than there are fields left stops in field 16: the rest is dropped with
// one beep, and the first fields keep what they held. What comes after the paste is no part
// of it: a key typed then goes into field 16.
TEST_F(EntryEditorTest, APasteNeverWrapsFromTheLastFieldToTheFirst) {
  std::string eighteen;
  for (int line = 1; line <= 18; ++line) eighteen += "L" + std::to_string(line) + "\n";
  const struct {
    const char* what;
    int startField;
    std::string pasted;
    std::map<int, std::string> fields;  // the others keep "O"
    size_t beeps;
  } cases[] = {
      {"eighteen lines from field 1", 1, eighteen,
       [] {
         std::map<int, std::string> all;
         for (int f = 1; f <= kFieldCount; ++f) all[f] = "L" + std::to_string(f);
         return all;
       }(),
       1},
      {"four lines from field 15", 15, "A\nB\nC\nD", {{15, "A"}, {16, "B"}}, 1},
      {"a line filling field 16, then more", 16, "1234567\nX\n", {{16, "123456"}}, 1},
      {"a line filling field 16, its break and no more", 16, "123456\n", {{16, "123456"}}, 0},
      {"one line and its break in field 16", 16, "9\n", {{16, "9"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    backend = kit::ScriptedBackend();
    record = EntryRecord();
    for (int f = 1; f <= kFieldCount; ++f) SetFixed(record.Field(f), "O");
    backend.Type(DownTo(c.startField));
    backend.Type({key::kHome});
    backend.Paste(c.pasted);
    Run({key::kEnd, 'Z', key::kEsc});  // typed after the paste: still in field 16
    for (int f = 1; f <= kFieldCount; ++f) {
      const auto it = c.fields.find(f);
      const size_t width = record.Field(f).size();
      std::string want = (it != c.fields.end() ? it->second : "O").substr(0, width);
      if (f == kFieldCount) want = want.substr(0, width - 1) + "Z";
      EXPECT_EQ(TrimRight(record.Field(f)), want) << "field " << f;
    }
    EXPECT_EQ(backend.tones.size(), c.beeps);
  }
}

// The rest of a pasted line is dropped only within the paste: a key typed, or a new paste,
// after a paste that ended at a field's last cell goes into the next field as ever.
TEST_F(EntryEditorTest, WhatComesAfterAPasteThatFilledAFieldGoesIntoTheNextField) {
  for (const bool pastedAgain : {false, true}) {
    SCOPED_TRACE(pastedAgain ? "a second paste" : "a typed key");
    record = EntryRecord();
    backend.Type({key::kDown, key::kDown});
    backend.Paste("288001");
    if (pastedAgain) backend.Paste("5");
    Run(pastedAgain ? std::vector<KeyCode>{key::kEsc} : std::vector<KeyCode>{'5', key::kEsc});
    EXPECT_EQ(TrimRight(record.Field(3)), "288001");
    EXPECT_EQ(TrimRight(record.Field(4)), "5");
  }
}

// Nothing pasted acts as a key: neither the shell's F5 nor Esc nor a cursor key.
TEST_F(EntryEditorTest, KeysInsideAPasteDoNothing) {
  backend.Send({kit::InputEvent::Pasted('a'), kit::InputEvent::Pasted(key::kF5),
                kit::InputEvent::Pasted(key::kEsc), kit::InputEvent::Pasted(key::kDown),
                kit::InputEvent::Pasted('b')});
  Run({key::kEsc});
  EXPECT_EQ(TrimRight(record.Field(1)), "ab");
  EXPECT_EQ(backend.releases, 0);
  for (int row : EditedRows()) EXPECT_EQ(row, 3);
}

// A click on a field's value area edits that field, the cursor on the clicked cell or just
// after the text; clicks elsewhere change nothing, not even the cursor of the field.
TEST_F(EntryEditorTest, ClicksOnAValueAreaEditThatField) {
  SetFixed(record.Field(1), "Night Owl BBS");
  SetFixed(record.Field(2), "555-0100");
  backend.Click(3, 79);  // field 1, far beyond its text
  backend.TypeText("!");
  backend.Click(4, 29);  // field 2, its third character
  backend.TypeText("X");
  backend.Click(5, 60);  // field 3, empty, beyond its width
  backend.TypeText("9");
  // The title bar, a label, the frame, the help area, the status bar.
  for (const auto& [row, col] : {std::pair{1, 5}, {6, 5}, {5, 80}, {19, 40}, {21, 10}, {25, 5}})
    backend.Click(row, col);
  backend.Send({kit::InputEvent::Mouse(kit::InputEvent::Kind::kMousePress,
                                       kit::InputEvent::Button::kRight, 10, 30)});
  backend.TypeText("Z");
  Run({key::kEsc});
  EXPECT_EQ(TrimRight(record.Field(1)), "Night Owl BBS!");
  EXPECT_EQ(TrimRight(record.Field(2)), "55X-0100");
  EXPECT_EQ(TrimRight(record.Field(3)), "9Z");
  for (int f : {4, 10}) EXPECT_EQ(TrimRight(record.Field(f)), "");
}

TEST_F(EntryEditorTest, TheWheelMovesBetweenFieldsWithWrapAround) {
  backend.Wheel(false);
  backend.Wheel(false, 21, 40);
  for (int i = 0; i < 3; ++i) backend.Wheel(true);
  Run({key::kEsc});
  EXPECT_EQ(EditedRows(), (std::vector<int>{3, 4, 5, 4, 3, 18}));
}

}  // namespace
}  // namespace app
