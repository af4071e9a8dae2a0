#include "kit/pick_list.h"

#include <algorithm>

#include "kit/screen.h"

namespace kit {

// The count is taken now, but the text is read from the vector at each call, so the vector must
// not shrink while the list is in use.
PickItems ItemsOf(const std::vector<Text>& items) {
  return {static_cast<int>(items.size()),
          [&items](int item) { return items[static_cast<size_t>(item - 1)]; }};
}

PickList::PickList(const PickListLayout& layout) : layout_(layout) {
  // Both factors stay at least 1 because they are used as divisors later.
  layout_.rowsPerColumn = std::max(layout.rowsPerColumn, 1);
  layout_.columnsPerPage = std::max(layout.columnsPerPage, 1);
  perPage_ = layout_.rowsPerColumn * layout_.columnsPerPage;
}

PickResult PickList::Run(Console& console, const PickItems& items, int startItem) {
  opened_ = false;
  count_ = items.count;
  if (count_ < 1) return {};
  // Measured only after the empty check, since item 1 must exist; Resume keeps this width.
  width_ = static_cast<int>(items.text(1).size());
  currentItem_ = std::clamp(startItem, 1, count_);
  // The page that holds the start item: pages of a fresh list begin at 1, P + 1, 2P + 1, ...
  firstOnPage_ = currentItem_ - (currentItem_ - 1) % perPage_;
  opened_ = true;
  return Loop(console, items);
}

PickResult PickList::Resume(Console& console, const PickItems& items) {
  if (!opened_) return Run(console, items, 1);
  // The count can only go down here; items added since appear after the next Run.
  count_ = std::min(count_, items.count);
  if (count_ < 1) {
    opened_ = false;
    return {};
  }
  if (currentItem_ > count_) currentItem_ = count_;
  // Restarts on a column boundary: with 10 rows and the bar on 23, the page begins at 23 - 22 % 10
  // = 21.
  if (firstOnPage_ > currentItem_)
    firstOnPage_ = currentItem_ - (currentItem_ - 1) % layout_.rowsPerColumn;
  return Loop(console, items);
}

PickResult PickList::Loop(Console& console, const PickItems& items) {
  DrawPage(console, items);
  while (true) {
    // Not WaitKey: keys typed ahead are each acted on in turn.
    const KeyCode k = console.ReadKey();
    if (k == key::kDown || k == key::kUp || k == key::kLeft || k == key::kRight) {
      if (Move(k)) DrawPage(console, items);
      continue;
    }
    return {k, currentItem_};
  }
}

// Keeps the bar on the page and firstOnPage_ at 1 plus a multiple of the rows. No key moves
// further than one column, so one shift is enough: with 10 rows and 2 columns, going from 20 to 21
// moves the page start from 1 to 11.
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
      if (currentItem_ > rows) {
        currentItem_ -= rows;
        if (currentItem_ < firstOnPage_) firstOnPage_ -= rows;
      } else {
        currentItem_ = 1;
        firstOnPage_ = 1;
      }
      return true;
    case key::kRight:
      currentItem_ = std::min(currentItem_ + rows, count_);
      if (currentItem_ - firstOnPage_ >= perPage_) firstOnPage_ += rows;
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
      // Blanks the slot, so that nothing from an earlier page remains.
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
    // Columns only grow, so past the right edge nothing more can show, while cells left of the
    // screen may still lead onto it.
    if (col > kColumns) break;
    if (col < 1) continue;
    Cell& cell = console.At(row, static_cast<int>(col));
    cell.ch = static_cast<size_t>(i) < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
    cell.attr = attr;  // written as given: 255 is an attribute like any other here
  }
}

}  // namespace kit
