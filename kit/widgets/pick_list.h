// A scrolling list of text items in one or more columns with a highlight bar.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "kit/console/console.h"

namespace kit {

// Where the list sits and how it looks; fixed for the list's life. Values below 1 for rows
// and columns count as 1; cells of a page that do not fit on the screen are not drawn.
struct PickListLayout {
  int rowsPerColumn = 1;
  int columnsPerPage = 1;
  int columnGap = 0;  // blank cells between columns
  int topRow = 1;
  int leftColumn = 1;
  std::uint8_t normalAttr = 7;
  std::uint8_t highlightAttr = 112;
  // A click on this cell of any slot (1 = its first) acts on the item at once, as a click on
  // the bar does; 0 for none.
  int actionCell = 0;
};

// What the list shows: how many items there are, and the text of item i (1-based), asked for
// only when the item is drawn. Every slot is as wide as item 1; shorter items are padded.
struct PickItems {
  int count = 0;
  std::function<Text(int item)> text;
};

struct PickResult {
  KeyCode key = key::kEsc;  // the key that ended the list; 0 when a click ended it
  int item = 0;             // the item under the bar; 0 for an empty list
  bool clicked = false;     // a click acted on the item (on the bar, or on the action cell)
};

class PickList {
 public:
  explicit PickList(const PickListLayout& layout);

  // Opens on startItem (moved into the list), draws the page, moves the bar with the arrow
  // keys (PgUp and PgDn as Left and Right, Home and End to the first and the last item) and
  // returns on any other typed key. The wheel moves the bar as Up and Down do; a
  // click on an item moves the bar to it, and a click on the bar (or on the action cell)
  // returns with clicked set. Pasted keys and other mouse events do nothing. The cursor
  // follows the bar, at its first cell. An empty list returns Esc at once, reading no key.
  PickResult Run(Console& console, const PickItems& items, int startItem);

 private:
  PickResult Loop(Console& console, const PickItems& items);
  // Whether the key moves the bar (the list keeps it instead of returning).
  static bool Moves(KeyCode key);
  // Acts on a movement key; false when the key was ignored (nothing to redraw).
  bool Move(KeyCode key);
  // The item shown in the slot that holds the cell, with the cell's place in the slot
  // (1-based); item 0 when no item is shown there.
  std::pair<int, int> ItemAt(int row, int col) const;
  void DrawPage(Console& console, const PickItems& items) const;
  // Screen column of the first cell of slot k (may lie off the screen).
  long SlotLeft(int k) const;
  // width_ cells of text (padded with spaces) at slot k, clipped to the screen.
  void DrawSlot(Console& console, int k, const Text& text, std::uint8_t attr) const;

  PickListLayout layout_;
  int perPage_ = 1;  // slots on one page
  int width_ = 0;    // every slot is this many cells wide
  int count_ = 0;
  int currentItem_ = 1;
  int firstOnPage_ = 1;
};

}  // namespace kit
