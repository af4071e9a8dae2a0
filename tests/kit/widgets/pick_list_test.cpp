/*
 * Drives a PickList with scripted keys and mouse events, then checks the key and item it returns,
 * the page it drew and where the cursor stood. A Harness joins a backend that plays the script, a
 * console on that backend and the list, and fills the grid with a marker character. Input has to
 * be queued before the run, because a read that finds the script empty throws. Afterwards
 * ShowsPage compares a whole screen with the page worked out from the layout, the items, the first
 * item shown and the current one.
 */
#include "kit/widgets/pick_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/scripted_backend.h"

namespace kit {
namespace {

constexpr int kNormal = 0x70;
constexpr int kHighlight = 0x0F;
constexpr char kUntouched = '.';

// Scribbles on the cell of slot 0 after each event is read, so the next screen shown tells
// whether acting on that event redrew the page.
class MarkingBackend : public ScriptedBackend {
 public:
  Console* console = nullptr;  // set to mark
  int markRow = 1, markCol = 1;
  InputEvent ReadEvent() override {
    const InputEvent e = ScriptedBackend::ReadEvent();
    // The mark goes into the console's live grid, not into the screens already recorded, so it
    // shows only if a later screen is presented without this cell being drawn again.
    if (console != nullptr) console->At(markRow, markCol).ch = '#';
    return e;
  }
};

struct Layout {
  int rows, columns, gap, top, left, width;
};

// The flags screen's list: 19 rows, one column of 80-character lines on rows 4-22.
constexpr Layout kOneColumn{19, 1, 1, 4, 1, 80};
// Three columns of five 4-character items with one-cell gaps, away from the screen's edges.
constexpr Layout kThreeColumns{5, 3, 1, 2, 3, 4};

std::vector<Text> MakeItems(int count, int width) {
  std::vector<Text> items;
  // Numbered from 1, as the list counts items. The texts differ, so a page drawn from the wrong
  // first item cannot pass; at width 4 that holds up to "i999".
  for (int i = 1; i <= count; ++i) {
    Text line(static_cast<size_t>(width), ' ');
    SetFixed(line, "i" + std::to_string(i));
    items.push_back(line);
  }
  return items;
}

// Items held as texts; the vector must outlive the returned value.
PickItems ItemsOf(const std::vector<Text>& items) {
  // Items count from 1 and the vector from 0, hence item - 1. The lambda keeps a reference, so a
  // temporary vector serves only within the full expression that makes it, as in
  // h.Run(MakeItems(25, 80), 4, item).
  return {static_cast<int>(items.size()),
          [&items](int item) { return items[static_cast<size_t>(item - 1)]; }};
}

// The console is built from the backend, so the backend must stay declared before it. The layout's
// width is not passed to the list: only the checks use it, and the items have to be made to match.
struct Harness {
  MarkingBackend backend;
  Console console{backend};
  Layout layout;
  PickList list;
  explicit Harness(const Layout& l, bool markSlot0 = false, int actionCell = 0)
      : layout(l),
        list(PickListLayout{.rowsPerColumn = l.rows,
                            .columnsPerPage = l.columns,
                            .columnGap = l.gap,
                            .topRow = l.top,
                            .leftColumn = l.left,
                            .normalAttr = kNormal,
                            .highlightAttr = kHighlight,
                            .actionCell = actionCell}) {
    if (markSlot0) backend.console = &console;
    backend.markRow = l.top;
    backend.markCol = l.left;
    // Covers the whole grid, so that ShowsPage can tell cells the list wrote from those it left
    // alone. Items used with ShowsPage must not rely on this character.
    console.FillRect(1, 1, kRows, kColumns, 7, kUntouched);
  }
  // One call of the list; gives the ending key and sets item to the item under the bar.
  KeyCode Run(const std::vector<Text>& items, int start, int& item) {
    // The clicked flag of the result is dropped here, which is why the mouse test calls list.Run
    // itself.
    const PickResult r = list.Run(console, ItemsOf(items), start);
    item = r.item;
    return r.key;
  }
  // Needs at least one presented screen. It is a copy taken when presented, so marks or drawing
  // done later do not appear in it.
  const Screen& Shown() const { return backend.presented.back(); }
};

// Every slot shows its item (or blanks past the last) in the right attribute, and no cell
// outside the slots, gaps included, has been written.
::testing::AssertionResult ShowsPage(const Screen& screen, const Layout& l,
                                     const std::vector<Text>& items, int first, int current) {
  std::vector<bool> inSlot(kCellCount, false);
  const int perPage = l.rows * l.columns;
  for (int k = 0; k < perPage; ++k) {
    const int item = first + k;
    // Slots run down a column before going right. In kThreeColumns with first 1, item 12 is slot
    // 11: row 2 + 11 % 5 = 3, column 3 + 2 * 5 = 13.
    const int row = l.top + k % l.rows;
    const int col = l.left + (k / l.rows) * (l.width + l.gap);
    Text want(static_cast<size_t>(l.width), ' ');
    // Past the last item the wanted text stays blank: with 40 items and first 31, slots 10 to 14
    // must be written as blanks, not left untouched.
    if (item <= static_cast<int>(items.size()))
      SetFixed(want, items[static_cast<size_t>(item - 1)]);
    const int attr = item == current ? kHighlight : kNormal;
    for (int i = 0; i < l.width; ++i) {
      const Cell& cell = screen.At(row, col + i);
      inSlot[static_cast<size_t>(Screen::Index(row, col + i))] = true;
      if (cell.ch != static_cast<unsigned char>(want[static_cast<size_t>(i)]) || cell.attr != attr)
        return ::testing::AssertionFailure()
               << "slot " << k << " (item " << item << ") cell " << i << ": got '" << cell.ch
               << "' attr " << int(cell.attr) << ", want '" << want[static_cast<size_t>(i)]
               << "' attr " << attr;
    }
  }
  for (int i = 0; i < kCellCount; ++i)
    if (!inSlot[static_cast<size_t>(i)] && screen.cells[static_cast<size_t>(i)].ch != kUntouched)
      return ::testing::AssertionFailure() << "cell " << i << " outside the page was written";
  return ::testing::AssertionSuccess();
}

struct MoveCase {
  const char* what;
  Layout layout;
  int count;
  int start;
  std::vector<KeyCode> moves;
  int wantFirst;
  int wantCurrent;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class PickListMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PickListMoves, ShowsThePageAndBarAfterTheMoves) {
  const MoveCase& c = GetParam();
  Harness h(c.layout);
  const std::vector<Text> items = MakeItems(c.count, c.layout.width);
  h.backend.Type(c.moves);
  // Esc ends the run without moving the bar, so the last screen shown is the one after the final
  // move.
  h.backend.Type({key::kEsc});
  int item = c.count;
  EXPECT_EQ(h.Run(items, c.start, item), key::kEsc);
  EXPECT_EQ(item, c.wantCurrent);
  EXPECT_TRUE(ShowsPage(h.Shown(), c.layout, items, c.wantFirst, c.wantCurrent));
}

using K = std::vector<KeyCode>;
constexpr KeyCode D = key::kDown, U = key::kUp, L = key::kLeft, R = key::kRight;
constexpr KeyCode PU = key::kPgUp, PD = key::kPgDn, H = key::kHome, E = key::kEnd;

// Opening and End use whole pages: with 15 slots, item 38 opens on the page from 31. Crossing an
// edge shifts by just one column: Down from 15 shows the page from 6. Left and Right move by the
// rows of a column and stop at the ends: with 19 rows and 25 items, 3 goes to 22, then 41 becomes
// 25, while 10 - 19 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PickListMoves,
    ::testing::Values(
        MoveCase{"open at 1", kOneColumn, 25, 1, {}, 1, 1},
        MoveCase{"down past the page scrolls one column", kOneColumn, 25, 19, K{D}, 20, 20},
        MoveCase{"up past the page scrolls back", kOneColumn, 25, 19, K{D, U}, 1, 19},
        MoveCase{"open at the last item", kOneColumn, 25, 25, {}, 20, 25},
        MoveCase{"down on the last item", kOneColumn, 25, 25, K{D}, 20, 25},
        MoveCase{"up on the first item", kOneColumn, 25, 1, K{U}, 1, 1},
        MoveCase{"right jumps a column", kOneColumn, 25, 3, K{R}, 20, 22},
        MoveCase{"right stops at the last item", kOneColumn, 25, 3, K{R, R}, 20, 25},
        MoveCase{"right on the last item", kOneColumn, 25, 3, K{R, R, R}, 20, 25},
        MoveCase{"left jumps back a column", kOneColumn, 25, 22, K{L}, 1, 3},
        MoveCase{"left within the first column", kOneColumn, 25, 10, K{L}, 1, 1},
        MoveCase{"open mid-page, three columns", kThreeColumns, 40, 12, {}, 1, 12},
        MoveCase{"down scrolls by one column", kThreeColumns, 40, 15, K{D}, 6, 16},
        MoveCase{"up scrolls back by one column", kThreeColumns, 40, 15,
                 K{D, U, U, U, U, U, U, U, U, U, U, U}, 1, 5},
        MoveCase{"right across the page edge", kThreeColumns, 40, 12, K{R}, 6, 17},
        MoveCase{"open on the last page, blank column", kThreeColumns, 40, 38, {}, 31, 38},
        MoveCase{"left from a scrolled page", kThreeColumns, 40, 38, K{L, L, L}, 21, 23},
        MoveCase{"single item stays put", kOneColumn, 1, 1, K{D, U, L, R}, 1, 1},
        MoveCase{"PgDn jumps as Right", kOneColumn, 25, 3, K{PD}, 20, 22},
        MoveCase{"PgDn stops at the last item", kOneColumn, 25, 3, K{PD, PD, PD}, 20, 25},
        MoveCase{"PgUp jumps back as Left", kOneColumn, 25, 22, K{PU}, 1, 3},
        MoveCase{"PgUp within the first column", kOneColumn, 25, 10, K{PU}, 1, 1},
        MoveCase{"End to the last item's page", kOneColumn, 45, 2, K{E}, 39, 45},
        MoveCase{"End with the last item on the page", kOneColumn, 25, 22, K{U, U, U, E}, 20, 25},
        MoveCase{"Home to the first item", kOneColumn, 45, 44, K{H}, 1, 1},
        MoveCase{"End then Home, three columns", kThreeColumns, 40, 3, K{E, H}, 1, 1},
        MoveCase{"End on three columns", kThreeColumns, 40, 3, K{E}, 31, 40}),
    [](const auto& instance) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique, so two descriptions must differ in more than punctuation.
      for (const char* p = instance.param.what; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

struct RedrawCase {
  int count;
  int start;
  KeyCode key;
  bool redraws;
};

TEST(PickList, RedrawsAfterActedOnMovesOnly) {
  // Up on the first item and Down on the last leave the page alone, but Left and Right draw it
  // again even where the bar cannot move, as with a single item.
  const RedrawCase cases[] = {
      {25, 25, D, false}, {25, 1, U, false}, {25, 5, D, true}, {25, 5, U, true}, {25, 1, L, true},
      {25, 25, R, true},  {1, 1, D, false},  {1, 1, U, false}, {1, 1, L, true},  {1, 1, R, true},
  };
  for (const RedrawCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "count " << c.count << " start " << c.start << " key " << c.key);
    Harness h(kOneColumn, true);
    h.backend.Type({c.key, key::kEsc});
    int item = c.count;
    h.Run(MakeItems(c.count, 80), c.start, item);
    // Reading the first key marks slot 0. The next screen shows '#' there if the page was left
    // alone, or the item's 'i' if it was redrawn. The mark made on reading Esc comes too late to
    // be shown.
    EXPECT_EQ(h.Shown().At(kOneColumn.top, kOneColumn.left).ch == '#', !c.redraws);
  }
}

TEST(PickList, EndsOnAnyKeyThatIsNotAMove) {
  // Code 0 is included: it ends the list and is returned like the other keys.
  const KeyCode keys[] = {key::kSpace, key::kEsc, key::kEnter, 'a',
                          key::kF1,    key::kTab, key::kF5,    0};
  for (KeyCode k : keys) {
    SCOPED_TRACE(k);
    Harness h(kOneColumn);
    h.backend.Type({D, D, k});
    int item = 25;
    EXPECT_EQ(h.Run(MakeItems(25, 80), 4, item), k);
    EXPECT_EQ(item, 6);
    EXPECT_EQ(h.backend.KeysLeft(), 0u);
  }
}

// The wheel moves the bar as Up and Down do; a click moves it to the item clicked, and a click
// on the bar or on the action cell ends the list on that item. Clicks on no item, other
// buttons, releases and pasted keys do nothing.
TEST(PickList, WheelAndClicksMoveOrActPastesDoNothing) {
  using B = InputEvent::Button;
  using Kind = InputEvent::Kind;
  const Layout& l = kThreeColumns;
  // The screen cell of the given place (1-based) in the slot of item i, on the page from first.
  auto at = [&](int i, int first, int place, B button = B::kLeft, Kind kind = Kind::kMousePress) {
    // The same slot arithmetic as in ShowsPage: item 7 on the page from 1 is slot 6, so its place
    // 1 is row 3, column 8. Place 5 lies just past a 4-character item, in the gap.
    const int k = i - first;
    return InputEvent::Mouse(kind, button, l.top + k % l.rows,
                             l.left + (k / l.rows) * (l.width + l.gap) + place - 1);
  };
  // Both wheel events point at a cell outside the page, so the wheel has to work wherever the
  // pointer is.
  const InputEvent wheelUp = InputEvent::Mouse(Kind::kWheelUp, B::kNone, 1, 1);
  const InputEvent wheelDown = InputEvent::Mouse(Kind::kWheelDown, B::kNone, 1, 1);
  struct {
    const char* name;
    int start;
    std::vector<InputEvent> events;
    bool clicked;  // a click ended the list; otherwise Esc does
    int expectItem, expectFirst;
  } cases[] = {
      {"the wheel moves one item", 12, {wheelDown, wheelDown, wheelUp}, false, 13, 1},
      {"the wheel scrolls past the page", 15, {wheelDown}, false, 16, 6},
      {"a click moves the bar", 12, {at(7, 1, 1)}, false, 7, 1},
      {"a click on the bar acts", 12, {at(12, 1, 3)}, true, 12, 1},
      {"a click moves the bar, a second one acts", 12, {at(7, 1, 4), at(7, 1, 1)}, true, 7, 1},
      {"a click on the action cell acts at once", 12, {at(3, 1, 2)}, true, 3, 1},
      {"no item, other buttons, releases, pastes",
       38,
       {at(41, 31, 1), at(32, 31, 5), at(32, 31, 1, B::kRight),
        at(32, 31, 1, B::kLeft, Kind::kMouseRelease),
        InputEvent::Mouse(Kind::kMousePress, B::kLeft, l.top + l.rows, l.left),
        InputEvent::Pasted(key::kSpace), InputEvent::Pasted(key::kEnter),
        InputEvent::Pasted(key::kEsc), InputEvent::Pasted(key::kDown)},
       false,
       38,
       31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The action cell is place 2. Place 3 of item 12 therefore acts only because the bar is there,
    // while place 2 of item 3 acts with the bar elsewhere.
    Harness h(l, false, 2);
    const std::vector<Text> items = MakeItems(40, l.width);
    h.backend.Send(c.events);
    // A click meant to end the list gets no Esc behind it; if the list went on, its next read
    // would throw.
    if (!c.clicked) h.backend.Type({key::kEsc});
    const PickResult r = h.list.Run(h.console, ItemsOf(items), c.start);
    EXPECT_EQ(r.clicked, c.clicked);
    EXPECT_EQ(r.key, c.clicked ? key::kNone : key::kEsc);
    EXPECT_EQ(r.item, c.expectItem);
    EXPECT_EQ(h.backend.KeysLeft(), 0u);
    // Looks at the live grid, so the check does not depend on the list presenting the moved bar
    // before it returns.
    EXPECT_TRUE(ShowsPage(h.console.screen(), l, items, c.expectFirst, c.expectItem));
  }
}

TEST(PickList, TheCursorStandsAtTheStartOfTheBar) {
  Harness h(kThreeColumns);
  h.backend.Type({D, R, key::kEsc});
  int item = 0;
  h.Run(MakeItems(40, 4), 4, item);
  ASSERT_EQ(item, 10);
  // Items 4, 5 and 10: rows 5 and 6 of the first column, then row 6 of the second.
  const int firstColumn = kThreeColumns.left, secondColumn = firstColumn + 4 + 1;
  const std::vector<std::pair<int, int>> want = {
      {5, firstColumn}, {6, firstColumn}, {6, secondColumn}};
  // One screen on opening and one after each move, none after Esc. The loop below indexes by want,
  // so a wrong count has to stop the test here.
  ASSERT_EQ(h.backend.presented.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(h.backend.presented[i].cursor.row, want[i].first) << i;
    EXPECT_EQ(h.backend.presented[i].cursor.col, want[i].second) << i;
  }
}

TEST(PickList, ActsOnKeysTypedAhead) {
  Harness h(kOneColumn);
  // These keys make EventWaiting true before the list starts. None may be dropped: two Downs lead
  // from 1 to 3, then Space ends the run.
  h.backend.TypeAhead({D, D, key::kSpace});
  int item = 25;
  EXPECT_EQ(h.Run(MakeItems(25, 80), 1, item), key::kSpace);
  EXPECT_EQ(item, 3);
}

TEST(PickList, ShortItemsArePaddedAndLongOnesCut) {
  Harness h(kThreeColumns);
  // The slots are expected to be 4 cells wide, the length of the first item, so the last text
  // shows as "long".
  const std::vector<Text> items = {"abcd", "x", "", "longer than four"};
  h.backend.Type({key::kEsc});
  int item = 4;
  h.Run(items, 1, item);
  EXPECT_TRUE(ShowsPage(h.Shown(), kThreeColumns, items, 1, 1));
}

TEST(PickList, UnshowableArgumentsAreMadeSafe) {
  const std::vector<Text> items = MakeItems(25, 80);
  {
    SCOPED_TRACE("no items: returns Esc at once, reads no key, draws nothing");
    Harness h(kOneColumn);
    int item = 5;
    // Nothing is scripted, so reading a key would throw. Item 0 stands for none, as items count
    // from 1.
    EXPECT_EQ(h.Run({}, 1, item), key::kEsc);
    EXPECT_EQ(item, 0);
    EXPECT_TRUE(h.backend.presented.empty());
  }
  {
    SCOPED_TRACE("start outside the list moves to the nearer end");
    Harness h(kOneColumn);
    // One Esc for each of the two runs below.
    h.backend.Type({key::kEsc, key::kEsc});
    int item = 25;
    h.Run(items, 0, item);
    EXPECT_EQ(item, 1);
    item = 25;
    h.Run(items, 99, item);
    EXPECT_EQ(item, 25);
    EXPECT_TRUE(ShowsPage(h.Shown(), kOneColumn, items, 20, 25));
  }
  {
    SCOPED_TRACE("a page running off the screen is clipped");
    Harness h(Layout{10, 2, 5, 20, 41, 80});
    h.backend.Type({D, key::kEsc});
    int item = 25;
    h.Run(items, 1, item);
    EXPECT_EQ(item, 2);
    // Row 25 holds item 6, the last row that fits. Unclipped, row 24 would reach column 120 and on
    // an 80-column grid wrap round to column 40 of row 25, which must stay untouched.
    EXPECT_EQ(h.Shown().At(25, 41).ch, 'i');
    EXPECT_EQ(h.Shown().At(25, 40).ch, kUntouched);
  }
}

}  // namespace
}  // namespace kit
