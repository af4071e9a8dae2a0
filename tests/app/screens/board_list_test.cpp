#include "app/screens/board_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/screens/board_find.h"
#include "app/screens/palette.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/test_keys.h"

namespace app {
namespace {

using kit::KeyCode;
using test_support::ReadableRow;
using test_support::RowText;
namespace key = kit::key;
using Action = BoardListChoice::Action;

struct Board {
  std::string name;
  std::vector<std::string> fields;  // from field 1 on
  std::vector<int> flags;
};

BoardTable TableOf(const std::vector<Board>& boards) {
  BoardTable table;
  for (const Board& b : boards) {
    EntryRecord record;
    for (size_t f = 0; f < b.fields.size(); ++f)
      kit::SetFixed(record.Field(static_cast<int>(f) + 1), b.fields[f]);
    FlagSet flags;
    for (int n : b.flags) flags.Set(n);
    table.Add(b.name, 0, record, flags);
  }
  return table;
}

// Boards B01.DIR ... named "Board n", telephone "555-n", in that order.
BoardTable Numbered(int count) {
  std::vector<Board> boards;
  for (int n = 1; n <= count; ++n) {
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    boards.push_back({"B" + number + ".DIR", {"Board " + number, "555-" + number}, {}});
  }
  return TableOf(boards);
}

// The list run in-process; nameTaken answers from `taken`.
struct ListRun {
  kit::ScriptedBackend backend;
  kit::Console console{backend};
  test_support::TestKeys runKeys;
  BoardList list;
  std::set<std::string> taken;
  std::vector<std::string> asked;  // names nameTaken was asked about

  explicit ListRun(bool colors = true) : backend(colors) {}

  BoardListChoice Run(const BoardTable& boards, const std::vector<KeyCode>& keys, int start = 1,
                      const BoardListTitle& title = {"boards", 0}, size_t eventsLeft = 0) {
    backend.Type(keys);
    BoardListChoice choice =
        list.Run(console, boards, title, start, runKeys, [&](const std::string& name) {
          asked.push_back(name);
          return taken.count(name) > 0;
        });
    EXPECT_EQ(backend.KeysLeft(), eventsLeft);
    return choice;
  }
  const kit::Screen& Shown() const { return backend.presented.back(); }
  std::string Row(int row) const { return ReadableRow(Shown(), row); }
  // The board rows under the bar's colours.
  std::vector<int> BarRows() const {
    std::vector<int> rows;
    for (int row = 3; row <= 23; ++row)
      if (Shown().At(row, 40).attr == palette::kFlagsHighlight.color) rows.push_back(row);
    return rows;
  }
};

TEST(BoardLine, PutsEachColumnWhereTheHeadsAreAndCutsItThere) {
  const BoardTable boards = TableOf({
      {"NIGHT.DIR", {"Night Owl BBS", "1-555-0100", "28800"}, {1, 5, 40}},
      {"A-VERY-LONG-NAME.DIR",
       {std::string(40, 'N'), std::string(20, '9'), "115200"},
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
        21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
      {"E.DIR", {}, {}},
  });
  //                    1         2         3         4         5         6         7         8
  //           12345678901234567890123456789012345678901234567890123456789012345678901234567890
  EXPECT_EQ(BoardLine(boards, 1),
            " NIGHT.DIR    Night Owl BBS                   1-555-0100           28800      3 ");
  EXPECT_EQ(BoardLine(boards, 2), " A-VER....DIR " + std::string(31, 'N') + " " +
                                      std::string(20, '9') + " 115200    40 ");
  EXPECT_EQ(BoardLine(boards, 3), " E.DIR" + std::string(72, ' ') + "0 ");
}

TEST(BoardListScreen, ShowsTitleHeadsRowsAndStatusInTheirColours) {
  ListRun run;
  run.runKeys.helpHint = true;
  const BoardTable boards = Numbered(3);
  EXPECT_EQ(run.Run(boards, {key::kEsc}, 1, {"/home/me/boards", 2}).action, Action::kLeave);
  EXPECT_EQ(run.Row(1), " Parlavine 2.00 board list" + std::string(15, ' ') +
                            "/home/me/boards  3 boards (2 left out) ");
  EXPECT_EQ(run.Row(2),
            " File         BBS system name                 Telephone #1         Baud   Flags ");
  EXPECT_EQ(run.Row(3).substr(0, 30), " B01.DIR      Board 01        ");
  EXPECT_EQ(run.Row(5).substr(0, 14), " B03.DIR      ");
  EXPECT_EQ(run.Row(6), std::string(80, ' '));
  EXPECT_EQ(run.Row(24), std::string(80, ' '));
  EXPECT_EQ(run.Row(25), " Enter edit  Ins new  / find  Esc leave" + std::string(21, ' ') +
                             "Press [F1] for help ");
  const kit::Screen& shown = run.Shown();
  EXPECT_EQ(shown.At(1, 5).attr, palette::kBar);
  EXPECT_EQ(shown.At(2, 5).attr, palette::kFrame);
  EXPECT_EQ(shown.At(3, 5).attr, palette::kFlagsHighlight.color);
  EXPECT_EQ(shown.At(4, 5).attr, palette::kFlagsList.color);
  EXPECT_EQ(shown.At(25, 5).attr, palette::kBar);
}

TEST(BoardListScreen, TitleShortensALongPlaceInItsMiddleAndCountsOneBoard) {
  ListRun run;
  const std::string place = "/srv/" + std::string(60, 'x') + "/end";
  run.Run(Numbered(1), {key::kEsc}, 1, {place, 0});
  const std::string row = run.Row(1);
  EXPECT_EQ(row.substr(0, 28), " Parlavine 2.00 board list  ");
  EXPECT_EQ(row.substr(28),
            "/srv/" + std::string(15, 'x') + "..." + std::string(15, 'x') + "/end  1 board ");
}

TEST(BoardListScreen, WithoutBoardsSaysSoAndStillTakesInsAndEsc) {
  ListRun run;
  run.runKeys.helpHint = false;
  const BoardTable none;
  BoardListChoice choice = run.Run(none, {key::kDown, key::kEnter, key::kEsc});
  EXPECT_EQ(choice.action, Action::kLeave);
  EXPECT_EQ(choice.board, 0);
  EXPECT_EQ(run.Row(3).substr(0, 44), " No boards here. Press [Ins] for a new one. ");
  EXPECT_EQ(run.Row(25), " Enter edit  Ins new  / find  Esc leave" + std::string(41, ' '));
  EXPECT_TRUE(run.Row(1).ends_with("boards  0 boards "));

  ListRun fresh;
  fresh.backend.Type({key::kIns});
  fresh.backend.TypeText("FIRST.DIR");
  choice = fresh.Run(none, {key::kEnter});
  EXPECT_EQ(choice.action, Action::kCreate);
  EXPECT_EQ(choice.name, "FIRST.DIR");
}

// Up, Down, PgUp, PgDn (21 rows), Home and End move the bar; Enter opens the board under it.
TEST(BoardListScreen, KeysMoveTheBarAndEnterOpensItsBoard) {
  struct Case {
    std::vector<KeyCode> keys;
    int start, board, barRow;
    std::string top;  // the first row of the page shown
  } cases[] = {
      {{key::kDown, key::kDown}, 1, 3, 5, " B01.DIR"},
      {{key::kUp}, 1, 1, 3, " B01.DIR"},
      {{key::kPgDn}, 1, 22, 3, " B22.DIR"},
      {{key::kPgDn, key::kPgDn, key::kPgDn}, 1, 50, 10, " B43.DIR"},
      {{key::kPgDn, key::kUp}, 1, 21, 23, " B01.DIR"},
      {{key::kEnd}, 1, 50, 10, " B43.DIR"},
      {{key::kEnd, key::kPgUp}, 1, 29, 10, " B22.DIR"},
      {{key::kHome}, 30, 1, 3, " B01.DIR"},
      {{}, 30, 30, 11, " B22.DIR"},
  };
  const BoardTable boards = Numbered(50);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    ListRun run;
    std::vector<KeyCode> keys = c.keys;
    keys.push_back(key::kEnter);
    const BoardListChoice choice = run.Run(boards, keys, c.start);
    EXPECT_EQ(choice.action, Action::kOpen);
    EXPECT_EQ(choice.board, c.board);
    EXPECT_EQ(run.BarRows(), std::vector<int>{c.barRow});
    EXPECT_EQ(run.Row(3).substr(0, 8), c.top);
  }
}

// A click puts the bar on a row; a click on the bar's row opens that board.
TEST(BoardListScreen, AClickMovesTheBarAndAClickOnTheBarOpens) {
  ListRun run;
  const BoardTable boards = Numbered(5);
  run.backend.Click(6, 30);  // B04
  run.backend.Click(25, 5);  // off the rows: nothing
  run.backend.Click(6, 70);
  const BoardListChoice choice = run.Run(boards, {}, 1, {"boards", 0}, 1);  // but the release
  EXPECT_EQ(choice.action, Action::kOpen);
  EXPECT_EQ(choice.board, 4);
}

// / asks for a pattern and finds the next board after the bar's, in its name or any of its
// fields, case blind, "?" any one character, going round; none found beeps and stays. F3
// finds the next with the same pattern.
TEST(BoardListScreen, FindLooksInNamesAndFieldsAfterTheBarGoingRound) {
  const BoardTable boards = TableOf({
      {"ALPHA.DIR", {"Alpha", "555-1000"}, {}},
      {"BRAVO.DIR", {"Bravo", "555-2000", "2400", "", "", "", "", "", "", "", "DOOR.EXE"}, {}},
      {"CHARLIE.DIR", {"Charlie's", "555-3000"}, {}},
      {"delta.dir", {"Delta", "555-2001", "", "", "", "", "", "", "", "", "", "", "", "OWL"}, {}},
  });
  struct Case {
    std::string pattern;
    std::vector<KeyCode> more;  // keys after the pattern's Enter
    int start, board;
    size_t tones;
  } cases[] = {
      {"door", {}, 1, 2, 0},           // field 11, case blind
      {"DELTA.D", {}, 1, 4, 0},        // the file name
      {"555-2", {}, 2, 4, 0},          // after the bar's board
      {"555-2", {key::kF3}, 2, 2, 0},  // F3: the next, going round
      {"555-?000", {}, 3, 1, 0},       // "?" and going round to the first
      {"owl", {}, 4, 4, 0},            // the bar's own board last
      {"zulu", {}, 3, 3, 1},           // none: one beep, the bar stays
      {"'S", {key::kF3}, 1, 3, 0},     // F3 finds the same board again when it is the only one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    ListRun run;
    run.backend.Type({'/'});
    run.backend.TypeText(c.pattern);
    run.backend.Type({key::kEnter});
    run.backend.Type(c.more);
    const BoardListChoice choice = run.Run(boards, {key::kEnter}, c.start);
    EXPECT_EQ(choice.action, Action::kOpen);
    EXPECT_EQ(choice.board, c.board);
    EXPECT_EQ(run.backend.tones.size(), c.tones);
    EXPECT_EQ(run.Row(25).substr(0, 40), " Enter edit  Ins new  / find  Esc leave ");
    // Whenever the list shows (a miss's beep too), the cursor stands on the bar.
    for (const kit::Screen& shown : run.backend.presented)
      if (ReadableRow(shown, 25).starts_with(" Enter edit")) {
        EXPECT_EQ(shown.At(shown.cursor.row, 40).attr, palette::kFlagsHighlight.color);
      }
  }
}

TEST(BoardListScreen, TheFindQuestionTakesEscAndF3AsksWhenNothingWasLookedFor) {
  const BoardTable boards = Numbered(30);
  ListRun run;
  // Esc at the question: the bar stays. F3 with no pattern yet asks for one.
  run.backend.Type({'/', 'B', key::kEsc, key::kF3});
  run.backend.TypeText("board 25");
  run.backend.Type({key::kEnter});
  bool asked = false;
  run.backend.onRelease = nullptr;
  const BoardListChoice choice = run.Run(boards, {key::kEnter}, 1);
  for (const kit::Screen& shown : run.backend.presented)
    asked = asked || RowText(shown, 25, 1, 7) == " Find: ";
  EXPECT_TRUE(asked);
  EXPECT_EQ(choice.board, 25);
  EXPECT_EQ(run.Row(3).substr(0, 8), " B22.DIR");  // the page that holds it
}

// Ins asks for the new board's file name in a field of 40 cells, letter case kept; a name that
// is taken beeps and stays to be mended, Esc goes back to the list.
TEST(BoardListScreen, InsAsksForAFreeNameOfANewBoard) {
  const BoardTable boards = Numbered(3);
  {
    ListRun run;
    run.taken = {"B02.DIR"};
    run.backend.Type({key::kDown, key::kIns});
    run.backend.TypeText("B02.DIR");
    run.backend.Type({key::kEnter, key::kBackspace, key::kBackspace, key::kBackspace});
    run.backend.TypeText("dir");
    const BoardListChoice choice = run.Run(boards, {key::kEnter});
    EXPECT_EQ(choice.action, Action::kCreate);
    EXPECT_EQ(choice.name, "B02.dir");
    EXPECT_EQ(choice.board, 2);
    EXPECT_EQ(run.asked, (std::vector<std::string>{"B02.DIR", "B02.dir"}));
    EXPECT_EQ(run.backend.tones.size(), 1u);
    const std::string row =
        ReadableRow(run.backend.presented[run.backend.presented.size() - 2], 25);
    EXPECT_EQ(row.substr(0, 24), " New board's file name: ");
    EXPECT_EQ(run.Shown().cursor.col, 25 + 7);
  }
  {
    ListRun run;  // forty characters fit; Esc goes back and the list carries on
    run.backend.Type({key::kIns});
    run.backend.TypeText(std::string(39, 'n'));
    run.backend.Type({key::kEsc, key::kDown, key::kIns});
    run.backend.TypeText(std::string(40, 'm'));
    const BoardListChoice choice = run.Run(boards, {});
    EXPECT_EQ(choice.action, Action::kCreate);
    EXPECT_EQ(choice.name, std::string(40, 'm'));
    EXPECT_EQ(choice.board, 2);
  }
  {
    ListRun run;  // no name, or one with a slash, is no name of a file of the folder
    run.backend.Type({key::kIns, key::kEnter, '/', key::kEnter, key::kBackspace, 0x82});
    const BoardListChoice choice = run.Run(boards, {key::kEnter});
    EXPECT_EQ(choice.name, "\xC3\xA9");  // a typed é, in UTF-8
    EXPECT_EQ(run.backend.tones.size(), 2u);
  }
}

// F1 and F5 go to the run; after F5 (a key the run used up) the list hands back so the folder
// can be read again.
TEST(BoardListScreen, FunctionKeysGoToTheRunAndF5AsksForTheFolderAgain) {
  ListRun run;
  const BoardListChoice choice = run.Run(Numbered(4), {key::kDown, key::kF1, key::kDown, key::kF5});
  EXPECT_EQ(choice.action, Action::kReread);
  EXPECT_EQ(choice.board, 3);
  EXPECT_EQ(run.runKeys.handed, (std::vector<KeyCode>{key::kF1, key::kF5}));
}

TEST(BoardListScreen, MonochromeUsesTheFlagsScreensPairs) {
  ListRun run(false);
  run.Run(Numbered(2), {key::kEsc});
  EXPECT_EQ(run.Shown().At(3, 5).attr, palette::kFlagsHighlight.mono);
  EXPECT_EQ(run.Shown().At(4, 5).attr, palette::kFlagsList.mono);
}

}  // namespace
}  // namespace app
