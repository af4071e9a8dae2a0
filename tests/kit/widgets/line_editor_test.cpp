/*
 * Drives the one-line field editor EditLine with scripted input and checks the text, its length,
 * the key or mouse event that ended the edit, and the cursor. The fixture joins a Console to a
 * scripted backend: a test queues input, runs the widget, then reads the console's cells and the
 * screens the backend recorded in presented. Both objects live for a whole test, so a table that
 * looks at recorded screens clears them before each row. Several tables also check that the edit
 * used up its script exactly.
 */
#include "kit/widgets/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scripted_backend.h"

namespace kit {
namespace {

constexpr int kRow = 5;
constexpr int kCol = 10;
// The two attributes differ from each other and from the 7 of the filled background, so a cell's
// attribute tells whether it is under edit, finished or untouched.
constexpr int kNormal = 31;
constexpr int kEdit = 112;
constexpr KeyCode kEnter = key::kEnter;
constexpr KeyCode kEsc = key::kEsc;
constexpr KeyCode kRefused = 26;  // the code the fixture's field refuses

// What one Run leaves behind. The text is included because Run edits its own copy and the caller's
// stays as it was.
struct Outcome {
  Text text;
  int length;
  KeyCode key;
  int cursorCol;
};

class EditLineTest : public ::testing::Test {
 protected:
  EditLineTest() {
    console.ClearScreen();
    console.FillRect(1, 1, 25, 80, 7, '.');  // marks every cell the widget must not touch
  }

  // Runs the widget on text at (kRow, kCol), in insert mode from the start when insert is set.
  Outcome Run(Text text, const std::vector<KeyCode>& keys, int cursorCol = kCol,
              bool capitals = false, bool insert = false) {
    // The whole script is queued before the call, since EditLine returns only once something in it
    // ends the edit.
    backend.Type(keys);
    EditLineOptions options = Options(cursorCol, capitals);
    options.insert = insert;
    const EditLineResult r = EditLine(console, text, options);
    return {text, r.length, r.key, r.cursorCol};
  }

  static EditLineOptions Options(int cursorCol = kCol, bool capitals = false, int row = kRow,
                                 int col = kCol) {
    // Designated initialisers must follow the order in which EditLineOptions declares its members.
    // Those not named here keep their defaults, and tests set them afterwards.
    return {.row = row,
            .col = col,
            .capitals = capitals,
            .refused = Text(1, static_cast<char>(kRefused)),
            .normalAttr = kNormal,
            .editAttr = kEdit,
            .cursorCol = cursorCol};
  }

  // Reads the cells from kCol on in row kRow, so it fits only a field at the fixture's default
  // place.
  Text CellsText(const Screen& screen, int width) const {
    Text t;
    for (int c = kCol; c < kCol + width; ++c) t += static_cast<char>(screen.At(kRow, c).ch);
    return t;
  }

  // Declared before console, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  ScriptedBackend backend;
  Console console{backend};
};

// One edit from start to finish. Note the two ways of giving a column: the start is a screen
// column, the end an offset, so a final offset of 2 means column 12.
struct EditCase {
  const char* name;
  Text text;
  std::vector<KeyCode> keys;
  int cursorCol;  // screen column the widget starts on
  bool insert;    // the mode the edit starts in
  // As long as text in every row. Insert pushes the last character out, so X before abcde gives
  // Xabcd; Backspace and Del pull the tail left and leave a space in the last cell.
  Text expectText;
  // Counts up to the last character that is not a space, so "ab d " has length 4 and a field of
  // spaces 0. A NUL is not a space and counts.
  int expectLength;
  // The key that ended the edit. Left and Backspace on the first cell and Right on the last come
  // back here, while the same keys inside the field move or delete.
  KeyCode expectKey;
  int expectCursor;  // offset of the final cursor from the first cell
};

TEST_F(EditLineTest, KeyTable) {
  const int last = kCol + 4;  // last cell of the five-cell fields
  // A character that lands in the last cell ends the edit and is returned as the key, so such rows
  // need no Esc. Typing x, y, z from column 12 fills columns 12 to 14; z ends the edit and the
  // cursor stays at offset 4.
  const std::vector<EditCase> cases = {
      {"overwrite typing", "xyz  ", {'a', 'b', kEnter}, kCol, false, "abz  ", 3, kEnter, 2},
      {"insert typing", "xyz  ", {'a', 'b', kEnter}, kCol, true, "abxyz", 5, kEnter, 2},
      {"insert pushes out a non-space last cell",
       "abcde",
       {'X', kEsc},
       kCol,
       true,
       "Xabcd",
       5,
       kEsc,
       1},
      {"insert in the last cell moves nothing", "abcde", {'Z'}, last, true, "abcdZ", 5, 'Z', 4},
      {"character in the last cell ends with it",
       "ab   ",
       {'x', 'y', 'z'},
       kCol + 2,
       false,
       "abxyz",
       5,
       'z',
       4},
      {"Ins switches to insert", "abc  ", {key::kIns, 'X', kEsc}, kCol, false, "Xabc ", 4, kEsc, 1},
      {"Ins switches back to overwrite",
       "abc  ",
       {key::kIns, 'X', kEsc},
       kCol,
       true,
       "Xbc  ",
       3,
       kEsc,
       1},
      {"Backspace in the middle",
       "abcde",
       {key::kBackspace, kEsc},
       kCol + 2,
       false,
       "acde ",
       4,
       kEsc,
       1},
      {"Backspace in the middle, insert mode",
       "abcde",
       {key::kBackspace, kEsc},
       kCol + 2,
       true,
       "acde ",
       4,
       kEsc,
       1},
      {"Backspace on the first cell ends",
       "abcde",
       {key::kBackspace},
       kCol,
       false,
       "abcde",
       5,
       key::kBackspace,
       0},
      {"Del in the middle", "abcde", {key::kDel, kEsc}, kCol + 1, false, "acde ", 4, kEsc, 1},
      {"Del on the last cell", "abcde", {key::kDel, kEsc}, last, false, "abcd ", 4, kEsc, 4},
      {"End on a full field", "abcde", {key::kEnd, kEsc}, kCol, false, "abcde", 5, kEsc, 4},
      {"End on a field of spaces", "     ", {key::kEnd, kEsc}, last, false, "     ", 0, kEsc, 0},
      {"End after the last character",
       "ab d ",
       {key::kEnd, kEsc},
       kCol,
       false,
       "ab d ",
       4,
       kEsc,
       4},
      {"Home", "abcde", {key::kHome, kEsc}, last, false, "abcde", 5, kEsc, 0},
      {"Left inside moves",
       "abcde",
       {key::kLeft, 'X', key::kTab},
       kCol + 2,
       false,
       "aXcde",
       5,
       key::kTab,
       2},
      {"Left on the first cell ends",
       "abcde",
       {key::kLeft},
       kCol,
       false,
       "abcde",
       5,
       key::kLeft,
       0},
      {"Right inside moves", "abcde", {key::kRight, 'X', kEsc}, kCol, false, "aXcde", 5, kEsc, 2},
      {"Right on the last cell ends",
       "abcde",
       {key::kRight},
       last,
       false,
       "abcde",
       5,
       key::kRight,
       4},
      {"other extended key ends with it",
       "abcde",
       {key::kPgDn},
       kCol + 1,
       false,
       "abcde",
       5,
       key::kPgDn,
       1},
      {"F1 ends with it", "abcde", {key::kF1}, kCol, false, "abcde", 5, key::kF1, 0},
      {"key 0 ends with 0", "abcde", {0}, kCol, false, "abcde", 5, 0, 0},
      {"control code typed as a character",
       "abc  ",
       {10, 1, kEsc},
       kCol,
       false,
       "\n\x01"
       "c  ",
       3,
       kEsc,
       2},
      {"a refused code is never typed",
       "abc  ",
       {'x', kRefused, 'y', kEsc},
       kCol,
       false,
       "xyc  ",
       3,
       kEsc,
       2},
      {"a refused code in the last cell neither types nor ends",
       "abcd ",
       {kRefused, 'e'},
       last,
       true,
       "abcde",
       5,
       'e',
       4},
      {"NUL counts in length",
       Text("a\0   ", 5),
       {kEsc},
       kCol,
       false,
       Text("a\0   ", 5),
       2,
       kEsc,
       0},
      {"character 255 typed",
       "abc  ",
       {255, kEsc},
       kCol,
       false,
       "\xff"
       "bc  ",
       3,
       kEsc,
       1},
      {"cursor left of the field starts on the first cell",
       "abcde",
       {'X', kEsc},
       1,
       false,
       "Xbcde",
       5,
       kEsc,
       1},
      {"cursor right of the field starts on the last cell",
       "abcde",
       {'X'},
       70,
       false,
       "abcdX",
       5,
       'X',
       4},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend.presented.clear();
    const Outcome out = Run(c.text, c.keys, c.cursorCol, false, c.insert);
    EXPECT_EQ(out.text, c.expectText);
    EXPECT_EQ(out.length, c.expectLength);
    EXPECT_EQ(out.key, c.expectKey);
    EXPECT_EQ(out.cursorCol, kCol + c.expectCursor);
    // A key left over would mean that the edit ended sooner than the row says.
    EXPECT_EQ(backend.KeysLeft(), 0u);
    // The value is left in the cells, in the normal attribute.
    const Screen& after = console.screen();
    EXPECT_EQ(CellsText(after, static_cast<int>(c.text.size())), c.expectText);
    for (int col = kCol; col < kCol + static_cast<int>(c.text.size()); ++col)
      EXPECT_EQ(after.At(kRow, col).attr, kNormal);
    // The cells just before and just after the field still hold the fixture's dot, so neither
    // painting nor shifting ran over its ends.
    EXPECT_EQ(after.At(kRow, kCol - 1).ch, '.');
    EXPECT_EQ(after.At(kRow, kCol + static_cast<int>(c.text.size())).ch, '.');
  }
}

TEST_F(EditLineTest, PaintsInEditAttrWhileEditingAndPutsCursorOnTheField) {
  Run("ab", {key::kRight, kEsc});
  // One screen is shown for each key read: one before Right, one before Esc. None follows the Esc,
  // so both show the field still under edit.
  ASSERT_EQ(backend.presented.size(), 2u);
  for (const Screen& shown : backend.presented) {
    EXPECT_EQ(shown.At(kRow, kCol).attr, kEdit);
    EXPECT_EQ(shown.At(kRow, kCol + 1).attr, kEdit);
    // The field is two cells wide, so the third column keeps the background's attribute.
    EXPECT_EQ(shown.At(kRow, kCol + 2).attr, 7);
    EXPECT_EQ(shown.cursor.row, kRow);
  }
  // The first screen was shown before Right acted, so the move appears only in the second.
  EXPECT_EQ(backend.presented[0].cursor.col, kCol);
  EXPECT_EQ(backend.presented[1].cursor.col, kCol + 1);
}

TEST_F(EditLineTest, CapitalsWhenAsked) {
  struct {
    bool capitals;
    // Only letters differ between the rows; the dash and the digit are the same in both.
    Text expect;
  } cases[] = {{true, "QBC-1Z"}, {false, "qbc-1z"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capitals);
    // Needed so that presented.at(0) below is the first paint of this row's edit and not of the
    // row before.
    backend.presented.clear();
    // Only the first cell is typed: the rest shows whether existing text changed case.
    const Outcome out = Run("abc-1z", {'q', kEsc}, kCol, c.capitals);
    EXPECT_EQ(out.text, c.expect);
    // Existing letters are shown as capitals from the first paint on.
    EXPECT_EQ(backend.presented.at(0).At(kRow, kCol + 1).ch,
              static_cast<unsigned char>(c.expect[1]));
  }
  // The field has two cells, so y lands in the last one and ends the edit. The key returned is the
  // capital that was stored, not the y that was typed.
  const Outcome typedLast = Run("AB", {'x', 'y'}, kCol, true);
  EXPECT_EQ(typedLast.key, 'Y');
}

// Which codes a field refuses is the caller's rule: none unless told, each one it names.
TEST_F(EditLineTest, RefusesOnlyTheCodesTheCallerNames) {
  struct {
    const char* name;
    Text refused;
    Text expect;
  } cases[] = {
      {"nothing refused: every code is typed", "", "\x1a#x  "},
      {"each named code is refused", "#\x1a", "x    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same keys serve both rows. With nothing refused, 26, # and x fill three cells; with the
    // first two refused the cursor does not move for them, and x lands in the first cell.
    backend.Type({26, '#', 'x', kEsc});
    EditLineOptions options = Options();
    // Replaces the set from Options, which holds only kRefused.
    options.refused = c.refused;
    Text text = "     ";
    EXPECT_EQ(EditLine(console, text, options).key, kEsc);
    EXPECT_EQ(text, c.expect);
  }
}

TEST_F(EditLineTest, CursorShapeFollowsModeAndEntryShapeComesBack) {
  struct {
    // The cursor's first and last scan line before the edit. While editing, overwrite shows a
    // start line of 6 and insert one of 3, whatever the entry shape was. Only the hide bit is
    // carried over, so a hidden cursor stays hidden through each change of mode.
    int entryStart, entryEnd;
    bool insert;
    std::vector<int> shownStarts;  // start line shown at each key read
  } cases[] = {
      {6, 7, false, {6, 3, 6}},  // overwrite, Ins, Ins
      {6, 7, true, {3, 6, 3}},   // insert first
      {3, 7, false, {6, 3, 6}},  // the entry shape does not set the mode
      {6 | kCursorHideBit, 7, false, {6 | kCursorHideBit, 3 | kCursorHideBit, 6 | kCursorHideBit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entryStart << (c.insert ? " insert" : ""));
    backend.presented.clear();
    console.SetCursorShape(c.entryStart, c.entryEnd);
    backend.Type({key::kIns, key::kIns, kEsc});
    Text text = "abc";
    EditLineOptions options = Options();
    options.insert = c.insert;
    // Two presses of Ins cancel out, so the mode reported is the one the edit began in.
    EXPECT_EQ(EditLine(console, text, options).insert, c.insert);
    ASSERT_EQ(backend.presented.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(backend.presented[i].cursor.startLine, c.shownStarts[i]) << i;
      EXPECT_EQ(backend.presented[i].cursor.endLine, 7) << i;
    }
    // The last shape shown need not be the entry shape: the third row ends its edit showing 6 and
    // must still come back to 3.
    EXPECT_EQ(console.SaveCursor().startLine, c.entryStart);
    EXPECT_EQ(console.SaveCursor().endLine, c.entryEnd);
  }
  // A single Ins from the default mode, so the edit ends in insert mode and the result must say
  // so.
  backend.Type({key::kIns, kEsc});
  Text text = "abc";
  EXPECT_TRUE(EditLine(console, text, Options()).insert) << "the mode at the end is reported";
}

TEST_F(EditLineTest, EmptyTextReturnsAtOnce) {
  const Screen before = console.screen();
  backend.Type({'a'});
  Text text;
  // The cursor column and the capitals rule are set to show that they have no effect on a field
  // without cells.
  const EditLineResult r = EditLine(console, text, Options(17, true));
  // No key ended this edit, and kNone tells the caller so.
  EXPECT_EQ(r.key, key::kNone);
  EXPECT_EQ(r.length, 0);
  EXPECT_TRUE(text.empty());
  // The queued character is still there for the next reader: with no cell to edit, the widget
  // neither reads input nor shows a screen.
  EXPECT_EQ(backend.KeysLeft(), 1u);
  EXPECT_TRUE(backend.presented.empty());
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_EQ(console.screen().cursor, before.cursor);
}

TEST_F(EditLineTest, FieldPastTheLastScreenCellTouchesNothingBeyondIt) {
  // Columns 81 and 82 of row 25 do not exist: they read as spaces and keep nothing.
  backend.Type({'X', key::kEnd, 'Y', kEsc});
  // Five cells from column 78 reach column 82. X goes into 78; End finds c in 80 as the last
  // character and moves to 81; Y typed there is lost, but the cursor still advances to 82. The
  // cells of d and e come back as spaces, which leaves a length of 3.
  Text text = "abcde";
  // Column 1 is left of the field, so the edit starts on its first cell, column 78.
  const EditLineResult r = EditLine(console, text, Options(1, false, 25, 78));
  EXPECT_EQ(text, "Xbc  ");
  EXPECT_EQ(r.length, 3);
  // The cursor is bounded by the field's width and not by the screen's, so it can be reported in a
  // column that does not exist.
  EXPECT_EQ(r.cursorCol, 82);
  EXPECT_EQ(console.screen().At(25, 78).ch, 'X');
  EXPECT_EQ(console.screen().At(25, 80).ch, 'c');
  EXPECT_EQ(console.screen().At(25, 80).attr, kNormal);
}

// Takes a screen position, not an offset into the field.
InputEvent Press(InputEvent::Button b, int row, int col) {
  return InputEvent::Mouse(InputEvent::Kind::kMousePress, b, row, col);
}

// Pasted characters are typed, capitals rule and last cell included; a pasted line break ends
// the edit as Enter does; no other pasted key acts.
TEST_F(EditLineTest, APasteTypesItsCharactersAndEndsOnItsLineBreak) {
  struct {
    const char* name;
    std::vector<InputEvent> events;
    // With capitals on, the pasted a and the z already in the field become A and Z, while code 130
    // stays \x82: it is outside ASCII and is not folded.
    bool capitals;
    Text expectText;
    KeyCode expectKey;
  } cases[] = {
      {"characters then a line break",
       {InputEvent::Pasted('a'), InputEvent::Pasted('b'), InputEvent::Pasted(kEnter)},
       false,
       "abz  ",
       kEnter},
      {"the capitals rule",
       {InputEvent::Pasted('a'), InputEvent::Pasted(130), InputEvent::Key(kEsc)},
       true,
       "A\x82Z  ",
       kEsc},
      {"the last cell ends the edit with the character",
       {InputEvent::Pasted('1'), InputEvent::Pasted('2'), InputEvent::Pasted('3'),
        InputEvent::Pasted('4'), InputEvent::Pasted('5')},
       false,
       "12345",
       '5'},
      {"pasted Esc, F5, Up, Left, Backspace, Tab, Del and a refused code do nothing",
       {InputEvent::Pasted(kEsc), InputEvent::Pasted(key::kF5), InputEvent::Pasted(key::kUp),
        InputEvent::Pasted(key::kLeft), InputEvent::Pasted(key::kBackspace),
        InputEvent::Pasted(key::kTab), InputEvent::Pasted(key::kDel), InputEvent::Pasted(kRefused),
        InputEvent::Pasted('q'), InputEvent::Key(kEsc)},
       false,
       "qyz  ",
       kEsc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.Send(c.events);
    // Starts with text in place, so a result such as "abz  " also shows that pasted characters
    // overwrite as typed ones do.
    Text text = "xyz  ";
    const EditLineResult r = EditLine(console, text, Options(kCol, c.capitals));
    EXPECT_EQ(text, c.expectText);
    EXPECT_EQ(r.key, c.expectKey);
    // Stays empty because a character or a key ended the edit, not a mouse event.
    EXPECT_FALSE(r.mouse);
    // Also shows that the ignored pasted keys were read and discarded: had the pasted Esc ended
    // the edit, the events after it would remain.
    EXPECT_EQ(backend.KeysLeft(), 0u);
  }
}

// A paste with no field left is dropped up to whatever is not pasted, which then acts; the
// caller hears of it once, only when something was dropped, and not for the rest of a pasted
// line that restOfPastedLine drops first.
TEST_F(EditLineTest, APasteWithNoFieldLeftIsDroppedAndToldOnce) {
  // The marks around a paste. An end mark alone is not content: a row with only that and Esc is
  // told nothing.
  const InputEvent begin{InputEvent::Kind::kPasteBegin};
  const InputEvent end{InputEvent::Kind::kPasteEnd};
  struct {
    const char* name;
    // Drops the pasted characters up to and including the first pasted line break without telling.
    // In the third row a and Enter go silently; b and c after them are dropped too, and those are
    // told.
    bool restOfLine;
    std::vector<InputEvent> events;
    Text expectText;
    // How often the callback ran. It is once per drop and not once per character: the first row
    // loses a, Enter and b and is told once.
    int told;
  } cases[] = {
      {"lines dropped, then a typed key acts",
       false,
       {InputEvent::Pasted('a'), InputEvent::Pasted(kEnter), InputEvent::Pasted('b'), end,
        InputEvent::Key('q'), InputEvent::Key(kEsc)},
       "qyz  ",
       1},
      {"nothing left of the paste: nothing told", false, {end, InputEvent::Key(kEsc)}, "xyz  ", 0},
      {"the rest of the line unannounced, then the next line told",
       true,
       {InputEvent::Pasted('a'), InputEvent::Pasted(kEnter), InputEvent::Pasted('b'),
        InputEvent::Pasted('c'), InputEvent::Key(kEsc)},
       "xyz  ",
       1},
      {"only the rest of the line",
       true,
       {InputEvent::Pasted('a'), InputEvent::Pasted(kEnter), end, InputEvent::Key(kEsc)},
       "xyz  ",
       0},
      {"a new paste is typed",
       false,
       {end, begin, InputEvent::Pasted('n'), InputEvent::Key(kEsc)},
       "nyz  ",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.Send(c.events);
    Text text = "xyz  ";
    int told = 0;
    EditLineOptions options = Options();
    options.restOfPastedLine = c.restOfLine;
    // On in every row. The dropping stops where the paste ends, so in the last row the end mark
    // closes the old paste and n from the new one is typed over x.
    options.dropPaste = true;
    // Captures told by reference, which is sound because options is a local of the same pass and
    // does not outlive it.
    options.pasteDropped = [&] { ++told; };
    const EditLineResult r = EditLine(console, text, options);
    EXPECT_EQ(text, c.expectText);
    EXPECT_EQ(r.key, kEsc);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(backend.KeysLeft(), 0u);
  }
}

// A click on the field's own cells puts the cursor there, or just after the text when it is
// beyond it; other mouse events end the edit only when the options name them.
TEST_F(EditLineTest, ClicksMoveTheCursorInTheFieldOthersEndOnlyWhenAsked) {
  using B = InputEvent::Button;
  // The row below the field but its first column, so only the row tells this press from one on the
  // field.
  const InputEvent elsewhere = Press(B::kLeft, kRow + 1, kCol);
  const InputEvent wheel = InputEvent::Mouse(InputEvent::Kind::kWheelDown, B::kNone, 1, 1);
  struct {
    const char* name;
    // Eight cells in every row, columns 10 to 17, so kCol + 7 is the last cell and kCol + 8 the
    // first column past the field.
    Text text;
    std::vector<InputEvent> events;
    bool endOnElsewhere;
    // A click past the text is pulled back to the cell after its last character: with "ab", offset
    // 6 becomes 2, and in a field of spaces any click gives 0. A full field has text under offset
    // 7, so that stays 7.
    int expectCursor;  // offset from the first cell
    std::optional<InputEvent> expectMouse;
  } cases[] = {
      {"on a cell of the text", "ab cd   ", {Press(B::kLeft, kRow, kCol + 3)}, false, 3, {}},
      {"on the space inside the text", "ab cd   ", {Press(B::kLeft, kRow, kCol + 2)}, false, 2, {}},
      {"beyond the text: just after it",
       "ab      ",
       {Press(B::kLeft, kRow, kCol + 6)},
       false,
       2,
       {}},
      {"on a full field beyond nothing: the clicked cell",
       "abcdefgh",
       {Press(B::kLeft, kRow, kCol + 7)},
       false,
       7,
       {}},
      {"on an empty field: the first cell",
       "        ",
       {Press(B::kLeft, kRow, kCol + 5)},
       false,
       0,
       {}},
      {"right button, release and wheel do nothing unasked",
       "ab      ",
       {Press(B::kRight, kRow, kCol + 1),
        InputEvent::Mouse(InputEvent::Kind::kMouseRelease, B::kLeft, kRow, kCol + 1), wheel,
        elsewhere},
       false,
       0,
       {}},
      {"left of the field and past it on its row are elsewhere",
       "ab      ",
       {Press(B::kLeft, kRow, kCol - 1), Press(B::kLeft, kRow, kCol + 8)},
       false,
       0,
       {}},
      {"a named event ends the edit",
       "ab      ",
       {Press(B::kLeft, kRow, kCol + 1), elsewhere},
       true,
       1,
       elsewhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.presented.clear();
    backend.Send(c.events);
    // When no mouse event is to end the edit, a key must. In the other case an Esc would stay
    // unread and fail the check on KeysLeft.
    if (!c.expectMouse) backend.Type({kEsc});
    Text text = c.text;
    EditLineOptions o = Options();
    // Left unset, events outside the field are read and ignored. When set, it is the condition for
    // ending: in the last row the press on the field moves the cursor to offset 1, and the press
    // elsewhere then ends the edit there.
    if (c.endOnElsewhere) o.mouseEnds = [&](const InputEvent& e) { return e == elsewhere; };
    const EditLineResult r = EditLine(console, text, o);
    EXPECT_EQ(r.cursorCol, kCol + c.expectCursor);
    // The event itself is returned, so the caller can act on the click that ended the edit.
    EXPECT_EQ(r.mouse, c.expectMouse);
    // Exactly one of the two says what ended the edit: with a mouse event the key is kNone.
    EXPECT_EQ(r.key, c.expectMouse ? key::kNone : kEsc);
    // Clicks move only the cursor; the text stays as it was.
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(backend.KeysLeft(), 0u);
    // The cursor is shown on the clicked cell while the edit goes on.
    EXPECT_EQ(backend.presented.back().cursor.col, kCol + c.expectCursor);
  }
}

}  // namespace
}  // namespace kit
