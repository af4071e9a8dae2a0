/*
 * Runs a list laid out in columns, filled top to bottom and then left to right. Run sets up the
 * count, slot width, bar and page, then Loop turns input events into moves or a result. Move
 * changes the bar and the first item shown together, and DrawPage repaints from these two. ItemAt
 * maps a click back to an item through the same SlotLeft that drawing uses, so the two agree on
 * where a slot lies.
 */
#include "kit/widgets/pick_list.h"

#include <algorithm>

#include "kit/console/screen.h"

namespace kit {

// Raising both sizes to at least 1 keeps the later divisions and remainders by rowsPerColumn and
// perPage_ from dividing by zero.
PickList::PickList(const PickListLayout& layout) : layout_(layout) {
  layout_.rowsPerColumn = std::max(layout.rowsPerColumn, 1);
  layout_.columnsPerPage = std::max(layout.columnsPerPage, 1);
  perPage_ = layout_.rowsPerColumn * layout_.columnsPerPage;
}

// All state but the layout is set anew here, so nothing of an earlier run carries over. The empty
// list must return before item 1 is asked for its width.
PickResult PickList::Run(Console& console, const PickItems& items, int startItem) {
  count_ = items.count;
  if (count_ < 1) return {};
  width_ = static_cast<int>(items.text(1).size());
  currentItem_ = std::clamp(startItem, 1, count_);
  // The page that holds the start item: pages of a fresh list begin at 1, P + 1, 2P + 1, ...
  firstOnPage_ = currentItem_ - (currentItem_ - 1) % perPage_;
  return Loop(console, items);
}

PickResult PickList::Loop(Console& console, const PickItems& items) {
  DrawPage(console, items);
  while (true) {
    // Not WaitEvent: events typed ahead are each acted on in turn.
    const InputEvent e = console.ReadEvent();
    KeyCode move = key::kNone;
    if (e.IsTypedKey()) {
      if (!Moves(e.key)) return {e.key, currentItem_};
      move = e.key;
    } else if (e.kind == InputEvent::Kind::kWheelUp) {
      move = key::kUp;
    } else if (e.kind == InputEvent::Kind::kWheelDown) {
      move = key::kDown;
    } else if (e.IsClick()) {
      const auto [item, cell] = ItemAt(e.row, e.col);
      if (item == 0) continue;
      // Decided before currentItem_ changes; afterwards any clicked item would count as the one
      // under the bar.
      const bool acts =
          item == currentItem_ || (layout_.actionCell > 0 && cell == layout_.actionCell);
      currentItem_ = item;
      DrawPage(console, items);  // the bar is shown where the click landed, even when it acts
      if (acts) return {key::kNone, item, true};
    }
    if (move != key::kNone && Move(move)) DrawPage(console, items);
  }
}

// With 3 rows, topRow 5, leftColumn 10, width 8 and gap 2, the second column starts at 20. A click
// at row 6, column 21 is slot 4, cell 2; columns 18 and 19 are gap and give item 0.
std::pair<int, int> PickList::ItemAt(int row, int col) const {
  const int slotRow = row - layout_.topRow;
  if (slotRow < 0 || slotRow >= layout_.rowsPerColumn) return {0, 0};
  for (int column = 0; column < layout_.columnsPerPage; ++column) {
    const int k = column * layout_.rowsPerColumn + slotRow;
    const long cell = col - SlotLeft(k) + 1;
    if (cell < 1 || cell > width_) continue;
    const int item = firstOnPage_ + k;
    return {item <= count_ ? item : 0, static_cast<int>(cell)};
  }
  return {0, 0};
}

bool PickList::Moves(KeyCode key) {
  switch (key) {
    case key::kDown:
    case key::kUp:
    case key::kLeft:
    case key::kRight:
    case key::kPgUp:
    case key::kPgDn:
    case key::kHome:
    case key::kEnd:
      return true;
    default:
      return false;
  }
}

// Keeps the bar on the page. Paging shifts by whole columns, so firstOnPage_ stays 1 plus a
// multiple of rows and stepping back cannot take it below 1.
bool PickList::Move(KeyCode key) {
  const int rows = layout_.rowsPerColumn;
  switch (key) {
    case key::kDown:
      if (currentItem_ == count_) return false;
      ++currentItem_;
      if (currentItem_ - firstOnPage_ >= perPage_) firstOnPage_ += rows;
      return true;
    case key::kUp:
      if (currentItem_ == 1) return false;
      --currentItem_;
      if (currentItem_ < firstOnPage_) firstOnPage_ -= rows;
      return true;
    case key::kLeft:
    case key::kPgUp:
      if (currentItem_ > rows) {
        currentItem_ -= rows;
        if (currentItem_ < firstOnPage_) firstOnPage_ -= rows;
      } else {
        currentItem_ = 1;
        firstOnPage_ = 1;
      }
      return true;
    case key::kRight:
    case key::kPgDn:
      // With 3 rows, 2 columns and 7 items, Right from item 5 stops at 7; as 7 - 1 reaches the
      // page size 6, the page then starts at 4.
      currentItem_ = std::min(currentItem_ + rows, count_);
      if (currentItem_ - firstOnPage_ >= perPage_) firstOnPage_ += rows;
      return true;
    case key::kHome:
      currentItem_ = 1;
      firstOnPage_ = 1;
      return true;
    case key::kEnd:
      // The last item's page as a fresh list pages it, unless the bar's page holds it already.
      currentItem_ = count_;
      // In that same list, End from a page starting at 1 gives 7 - 6 % 6 = 7, while a page
      // starting at 4 already shows item 7 and stays.
      if (count_ - firstOnPage_ >= perPage_) firstOnPage_ = count_ - (count_ - 1) % perPage_;
      return true;
    default:
      return false;
  }
}

void PickList::DrawPage(Console& console, const PickItems& items) const {
  // The cursor (shown or not) stands at the start of the bar, so that screen readers and
  // magnifiers follow the selection.
  const int bar = currentItem_ - firstOnPage_;
  console.SetCursorPosition(layout_.topRow + bar % layout_.rowsPerColumn,
                            static_cast<int>(SlotLeft(bar)));
  // Only the P slots of the page are touched, however long the list is.
  for (int k = 0; k < perPage_; ++k) {
    const int item = firstOnPage_ + k;
    if (item <= count_) {
      DrawSlot(console, k, items.text(item),
               item == currentItem_ ? layout_.highlightAttr : layout_.normalAttr);
    } else {
      // Empty text paints the slot with spaces, wiping an item an earlier page left there.
      DrawSlot(console, k, Text(), layout_.normalAttr);
    }
  }
}

long PickList::SlotLeft(int k) const {
  return layout_.leftColumn +
         static_cast<long>(k / layout_.rowsPerColumn) * (width_ + layout_.columnGap);
}

void PickList::DrawSlot(Console& console, int k, const Text& text, std::uint8_t attr) const {
  const int row = layout_.topRow + k % layout_.rowsPerColumn;
  if (row < 1 || row > kRows) return;
  const long left = SlotLeft(k);
  for (int i = 0; i < width_; ++i) {
    const long col = left + i;
    // Columns past the right edge end the loop, but those left of the screen are skipped because
    // later cells may still be visible.
    if (col > kColumns) break;
    if (col < 1) continue;
    Cell& cell = console.At(row, static_cast<int>(col));
    cell.ch = static_cast<size_t>(i) < text.size()
                  ? static_cast<std::uint8_t>(text[static_cast<size_t>(i)])
                  : ' ';
    cell.attr = attr;
  }
}

}  // namespace kit
