/*
 * Tests the console's drawing, cursor, hand-over and input calls with a scripted backend in the
 * terminal's place. Drawing changes a grid of 25 rows by 80 columns held by the console, with rows
 * and columns counted from 1, and the tests read it back through screen(). The backend supplies
 * the events and keeps what the console sends it: presented screens, tones, and counts of releases
 * and reclaims. Many drawing tests fill the grid with a pattern, copy it, draw, and compare with
 * the copy, so a change outside the intended cells fails too.
 */
#include "kit/console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"
#include "support/scripted_backend.h"

namespace kit {
namespace {

// A screen with a different character and attribute in every cell, so any stray write or
// lost cell shows.
void FillPattern(Console& console) {
  // The periods 251 and 127 share no factor, so a pair of character and attribute could repeat
  // only after 31877 cells, far more than the grid has. Neither value is ever 0. Cell 251, for
  // example, has character 1 again, as cell 0 does, but attribute 125 instead of 1.
  for (int i = 0; i < kCellCount; ++i) {
    Cell& cell = console.At(i / kColumns + 1, i % kColumns + 1);
    cell.ch = static_cast<std::uint8_t>(i % 251 + 1);
    cell.attr = static_cast<std::uint8_t>(i % 127 + 1);
  }
}

std::string RowText(const Console& console, int row, int from = 1, int to = kColumns) {
  return test_support::RowText(console.screen(), row, from, to);
}

// The backend must stay declared before the console: members are initialised in order of
// declaration, and the console is built on a reference to the backend.
struct Fixture {
  ScriptedBackend backend;
  Console console{backend};
};

TEST(ConsolePutText, WritesCellRunsWrapsAndClips) {
  struct Case {
    const char* name;
    Text text;
    int row, col;
    DrawAttr attr;
    // cells expected changed: (row, col, ch, attr), attr -1 for unchanged
    std::vector<std::tuple<int, int, char, int>> cells;
  };
  // The 255 case proves that kKeepAttr is not an ordinary colour value. If the two were the same,
  // cell (5, 10) would keep its pattern attribute, 329 % 127 + 1 = 76.
  const Case cases[] = {
      {"past column 80 goes on at column 1 of the next row",
       "abc",
       1,
       79,
       30,
       {{1, 79, 'a', 30}, {1, 80, 'b', 30}, {2, 1, 'c', 30}}},
      {"the keep attribute keeps the cells' attributes",
       "xy",
       5,
       10,
       kKeepAttr,
       {{5, 10, 'x', -1}, {5, 11, 'y', -1}}},
      {"attribute 255 is a colour like any other", "z", 5, 10, 255, {{5, 10, 'z', 255}}},
      {"past the last cell nothing is written",
       "abcd",
       25,
       79,
       7,
       {{25, 79, 'a', 7}, {25, 80, 'b', 7}}},
      {"control codes are plain characters",
       Text("\r\n\t\b\a", 5),
       7,
       1,
       15,
       {{7, 1, '\r', 15}, {7, 2, '\n', 15}, {7, 3, '\t', 15}, {7, 4, '\b', 15}, {7, 5, '\a', 15}}},
      {"empty text writes nothing", "", 1, 1, 112, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    FillPattern(f.console);
    const Screen before = f.console.screen();
    f.console.PutText(c.text, c.row, c.col, c.attr);
    // The expected grid starts as the copy and takes only the listed cells, so comparing all cells
    // also catches writes in the wrong place.
    Screen expected = before;
    for (const auto& [row, col, ch, attr] : c.cells) {
      Cell& cell = expected.cells[static_cast<size_t>(Screen::Index(row, col))];
      cell.ch = static_cast<std::uint8_t>(ch);
      // A negative attribute leaves the pattern's own value in the expected cell, which is what
      // kKeepAttr must do.
      if (attr >= 0) cell.attr = static_cast<std::uint8_t>(attr);
    }
    EXPECT_EQ(f.console.screen().cells, expected.cells);
  }
}

TEST(ConsolePutText, BlanksABarWithCodeZero) {
  Fixture f;
  f.console.FillRect(1, 1, 1, 80, 30, 'x');
  // The text is built by count, because a string literal would end at its first zero. Code 0 must
  // be stored as a character, not taken as an end or as a cell to skip.
  f.console.PutText(Text(80, '\0'), 1, 1, kKeepAttr);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(f.console.screen().At(1, col), (Cell{0, 30}));
  f.console.PutText(Text(80, '\0'), 1, 1, 112);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(f.console.screen().At(1, col), (Cell{0, 112}));
  // Eighty characters from column 1 end exactly in column 80, so nothing may wrap and row 2 still
  // has its initial blank.
  EXPECT_EQ(f.console.screen().At(2, 1), (Cell{' ', 7}));
}

TEST(ConsoleFillRect, FillsThenLabelsTakeTheAreaColours) {
  Fixture f;
  f.console.FillRect(3, 5, 4, 8, 30, ' ');
  f.console.PutText("Hi", 3, 6, kKeepAttr);
  EXPECT_EQ(f.console.screen().At(3, 6), (Cell{'H', 30}));
  EXPECT_EQ(f.console.screen().At(4, 8), (Cell{' ', 30}));
  EXPECT_EQ(f.console.screen().At(4, 9), (Cell{' ', 7}));
  EXPECT_EQ(f.console.screen().At(3, 4), (Cell{' ', 7}));
  // With kKeepAttr a fill replaces characters only, so the cell keeps the 30 from the first fill.
  f.console.FillRect(3, 5, 3, 6, kKeepAttr, '#');
  EXPECT_EQ(f.console.screen().At(3, 5), (Cell{'#', 30}));
}

TEST(ConsoleFillRect, ClipsAtTheLastCell) {
  Fixture f;
  FillPattern(f.console);
  const Screen before = f.console.screen();
  // Only (25, 80), the cell with index 1999, lies on the grid. Unlike text, the part of a
  // rectangle past column 80 must not go on in the next row.
  f.console.FillRect(25, 80, 30, 90, 7, '*');
  Screen expected = before;
  expected.cells[kCellCount - 1] = Cell{'*', 7};
  EXPECT_EQ(f.console.screen().cells, expected.cells);
}

TEST(ConsoleDrawBox, DrawsSingleLinesOnTheOutermostCellsOnly) {
  Fixture f;
  FillPattern(f.console);
  const Screen before = f.console.screen();
  f.console.DrawBox(2, 1, 19, 80, 15);
  const auto at = [&](int r, int col) { return f.console.screen().At(r, col); };
  const auto piece = [](unsigned char ch) { return Cell{ch, 15}; };
  EXPECT_EQ(at(2, 1), piece(218));
  EXPECT_EQ(at(2, 80), piece(191));
  EXPECT_EQ(at(19, 1), piece(192));
  EXPECT_EQ(at(19, 80), piece(217));
  for (int col = 2; col <= 79; ++col) {
    EXPECT_EQ(at(2, col), piece(196));
    EXPECT_EQ(at(19, col), piece(196));
  }
  for (int r = 3; r <= 18; ++r) {
    EXPECT_EQ(at(r, 1), piece(179));
    EXPECT_EQ(at(r, 80), piece(179));
    // The inside of the box keeps its pattern: drawing a box does not clear the area it encloses.
    for (int col = 2; col <= 79; ++col) ASSERT_EQ(at(r, col), before.At(r, col));
  }
  EXPECT_EQ(at(1, 1), before.At(1, 1));
  EXPECT_EQ(at(20, 1), before.At(20, 1));
}

TEST(ConsoleDrawBox, TheKeepAttributeChangesCharactersOnly) {
  Fixture f;
  FillPattern(f.console);
  const Screen before = f.console.screen();
  f.console.DrawBox(5, 10, 8, 20, kKeepAttr);
  EXPECT_EQ(f.console.screen().At(5, 10).ch, 218);
  EXPECT_EQ(f.console.screen().At(8, 20).ch, 217);
  for (int i = 0; i < kCellCount; ++i)
    ASSERT_EQ(f.console.screen().cells[static_cast<size_t>(i)].attr,
              before.cells[static_cast<size_t>(i)].attr);
}

TEST(ConsoleClearScreen, BlanksEveryCellAndHomesTheCursorKeepingItsShape) {
  Fixture f;
  FillPattern(f.console);
  // The hide bit is part of the start line, so a cursor can be hidden and still remember its
  // shape. Clearing must keep both while it moves the cursor to (1, 1).
  f.console.SetCursorShape(3 | kCursorHideBit, 7);
  f.console.SetCursorPosition(12, 40);
  f.console.ClearScreen();
  for (const Cell& cell : f.console.screen().cells) ASSERT_EQ(cell, (Cell{' ', 7}));
  EXPECT_EQ(f.console.SaveCursor(), (CursorState{3 | kCursorHideBit, 7, 1, 1}));
}

TEST(ConsoleCursor, HideShowAndSaveRestoreKeepTheShape) {
  Fixture f;
  f.console.SetCursorShape(3, 7);
  f.console.SetCursorPosition(10, 20);
  f.console.HideCursor();
  EXPECT_TRUE(f.console.SaveCursor().Hidden());
  // The mask takes the hide bit away and leaves the start line of the shape.
  EXPECT_EQ(f.console.SaveCursor().startLine & 0x1F, 3);
  f.console.ShowCursor();
  EXPECT_EQ(f.console.SaveCursor(), (CursorState{3, 7, 10, 20}));

  f.console.HideCursor();
  // The saved state is hidden, at (10, 20), with shape 3 to 7. The calls that follow change
  // position, visibility and shape, so the restore has to bring back each of them.
  const CursorState saved = f.console.SaveCursor();
  f.console.ClearScreen();
  f.console.ShowCursor();
  f.console.SetCursorShape(6, 7);
  f.console.RestoreCursor(saved);
  EXPECT_EQ(f.console.SaveCursor(), saved);
}

TEST(ConsoleHandOver, TheChildGetsAClearedTerminalAndScreenAndCursorComeBack) {
  Fixture f;
  FillPattern(f.console);
  f.console.SetCursorShape(3 | kCursorHideBit, 7);
  f.console.SetCursorPosition(12, 40);
  const Screen before = f.console.screen();
  // Starts at a value no release count can have, so the check after the hand-over also fails if
  // the callback never ran.
  int releasesDuringChild = -1;
  f.console.HandOver([&] {
    releasesDuringChild = f.backend.releases;
    // A failed ASSERT here leaves only the lambda; the checks after HandOver still run.
    ASSERT_FALSE(f.backend.presented.empty());
    for (const Cell& cell : f.backend.presented.back().cells) ASSERT_EQ(cell, (Cell{' ', 7}));
    EXPECT_EQ(f.backend.reclaims, 0);
  });
  EXPECT_EQ(releasesDuringChild, 1);
  EXPECT_EQ(f.backend.reclaims, 1);
  EXPECT_TRUE(f.console.screen().cells == before.cells);
  EXPECT_EQ(f.console.SaveCursor(), before.cursor);
}

TEST(ConsoleDisplay, ColourOrMonochromeFollowsTheTerminal) {
  for (const bool colors : {true, false}) {
    SCOPED_TRACE(colors);
    ScriptedBackend backend(colors);
    Console console(backend);
    EXPECT_EQ(console.IsColorDisplay(), colors);
    EXPECT_EQ(console.ColorOrMono(30, 7), colors ? 30 : 7);
  }
}

TEST(ConsoleKeys, WaitEventDropsTypedAheadKeysReadEventDoesNot) {
  Fixture f;
  f.backend.TypeAhead({'a', 'b'});
  // Up is typed only once the console waits, so it must survive the dropping of 'a' and 'b'.
  f.backend.Type({key::kUp});
  EXPECT_EQ(f.console.WaitEvent(), InputEvent::Key(key::kUp));

  f.backend.TypeAhead({'c'});
  f.backend.Type({key::kEnter});
  EXPECT_EQ(f.console.ReadEvent(), InputEvent::Key('c'));
  EXPECT_EQ(f.console.ReadEvent(), InputEvent::Key(key::kEnter));
}

// ReadEvent gives everything in order; WaitEvent first drops what was typed ahead.
TEST(ConsoleKeys, EventsInOrderAfterTheTypedAheadKeys) {
  Fixture f;
  f.backend.TypeAhead({'a', 'b'});
  f.backend.Click(3, 4);
  EXPECT_EQ(f.console.WaitEvent(),
            InputEvent::Mouse(InputEvent::Kind::kMousePress, InputEvent::Button::kLeft, 3, 4));
  // One scripted click gives two events, and the release stays queued after WaitEvent has returned
  // the press.
  EXPECT_EQ(f.console.ReadEvent().kind, InputEvent::Kind::kMouseRelease);
  f.backend.Paste("q");
  EXPECT_EQ(f.console.ReadEvent().kind, InputEvent::Kind::kPasteBegin);
  // A pasted character arrives as a different event from a typed key, so callers can tell the two
  // apart.
  EXPECT_EQ(f.console.ReadEvent(), InputEvent::Pasted('q'));
}

TEST(ConsoleKeys, TheGridIsShownBeforeEachWait) {
  Fixture f;
  f.console.PutText("ask", 1, 1, 7);
  f.backend.Type({key::kEsc});
  f.console.WaitEvent();
  ASSERT_FALSE(f.backend.presented.empty());
  EXPECT_EQ(RowText(f.console, 1, 1, 3), "ask");
  // Drawing alone changes the console's grid; waiting for input has to present it, or the user
  // would be asked something not yet visible.
  EXPECT_EQ(f.backend.presented.back().cells, f.console.screen().cells);
}

TEST(ConsoleTone, TheToneSoundsWithTheScreenShown) {
  Fixture f;
  f.console.PutText("?", 1, 1, 7);
  f.console.Tone(4000, 3);
  EXPECT_EQ(f.backend.tones, (std::vector<ScriptedBackend::ToneCall>{{4000, 3}}));
  // Exactly one screen is presented, and it already has the '?', so the tone is not heard over an
  // outdated display.
  ASSERT_EQ(f.backend.presented.size(), 1u);
  EXPECT_EQ(f.backend.presented[0].At(1, 1).ch, '?');
}

}  // namespace
}  // namespace kit
