#include "kit/pick_list.h"

#include <algorithm>

#include "kit/screen.h"

namespace kit {

void PickList::Run(Console& console, const std::vector<Text>& items, int startItem, int& itemCount,
                   KeyCode& exitKey, int normalAttr, int highlightAttr, int rowsPerColumn,
                   int columnsPerPage, int columnGap, int topRow, int leftColumn) {
  const bool ready = (exitKey == kResume && hasLayout_)
                         ? FitResumed(items)
                         : StartFresh(items, startItem, itemCount, normalAttr, highlightAttr,
                                      rowsPerColumn, columnsPerPage, columnGap, topRow, leftColumn);
  if (!ready) {
    itemCount = 0;
    exitKey = key::kEsc;
    return;
  }
  DrawPage(console, items);
  while (true) {
    // Not WaitKey: keys typed ahead are each acted on in turn.
    const KeyCode k = console.ReadKey();
    if (k == key::kDown || k == key::kUp || k == key::kLeft || k == key::kRight) {
      if (Move(k)) DrawPage(console, items);
      continue;
    }
    exitKey = k;
    itemCount = currentItem_;
    return;
  }
}

bool PickList::StartFresh(const std::vector<Text>& items, int startItem, int itemCount,
                          int normalAttr, int highlightAttr, int rowsPerColumn, int columnsPerPage,
                          int columnGap, int topRow, int leftColumn) {
  hasLayout_ = false;
  const int count = std::min(itemCount, static_cast<int>(items.size()));
  if (count < 1) return false;
  width_ = static_cast<int>(items[0].size());
  rowsPerColumn_ = std::max(rowsPerColumn, 1);
  perPage_ = rowsPerColumn_ * std::max(columnsPerPage, 1);
  columnGap_ = columnGap;
  topRow_ = topRow;
  leftColumn_ = leftColumn;
  normalAttr_ = normalAttr;
  highlightAttr_ = highlightAttr;
  count_ = count;
  currentItem_ = std::clamp(startItem, 1, count);
  // The page that holds the start item: pages of a fresh list begin at 1, P + 1, 2P + 1, ...
  firstOnPage_ = currentItem_ - (currentItem_ - 1) % perPage_;
  hasLayout_ = true;
  return true;
}

bool PickList::FitResumed(const std::vector<Text>& items) {
  count_ = std::min(count_, static_cast<int>(items.size()));
  if (count_ < 1) {
    hasLayout_ = false;
    return false;
  }
  if (currentItem_ > count_) currentItem_ = count_;
  if (firstOnPage_ > currentItem_)
    firstOnPage_ = currentItem_ - (currentItem_ - 1) % rowsPerColumn_;
  return true;
}

bool PickList::Move(KeyCode key) {
  switch (key) {
    case key::kDown:
      if (currentItem_ == count_) return false;
      ++currentItem_;
      if (currentItem_ - firstOnPage_ >= perPage_) firstOnPage_ += rowsPerColumn_;
      return true;
    case key::kUp:
      if (currentItem_ == 1) return false;
      --currentItem_;
      if (currentItem_ < firstOnPage_) firstOnPage_ -= rowsPerColumn_;
      return true;
    case key::kLeft:
      if (currentItem_ > rowsPerColumn_) {
        currentItem_ -= rowsPerColumn_;
        if (currentItem_ < firstOnPage_) firstOnPage_ -= rowsPerColumn_;
      } else {
        currentItem_ = 1;
        firstOnPage_ = 1;
      }
      return true;
    case key::kRight:
      currentItem_ = std::min(currentItem_ + rowsPerColumn_, count_);
      if (currentItem_ - firstOnPage_ >= perPage_) firstOnPage_ += rowsPerColumn_;
      return true;
    default:
      return false;
  }
}

void PickList::DrawPage(Console& console, const std::vector<Text>& items) const {
  // Only the P slots of the page are touched, however long the list is.
  for (int k = 0; k < perPage_; ++k) {
    const int item = firstOnPage_ + k;
    if (item <= count_) {
      DrawSlot(console, k, &items[static_cast<size_t>(item - 1)],
               item == currentItem_ ? highlightAttr_ : normalAttr_);
    } else {
      DrawSlot(console, k, nullptr, normalAttr_);
    }
  }
}

void PickList::DrawSlot(Console& console, int k, const Text* item, int attr) const {
  const int row = topRow_ + k % rowsPerColumn_;
  if (row < 1 || row > kRows) return;
  const long left = leftColumn_ + static_cast<long>(k / rowsPerColumn_) * (width_ + columnGap_);
  for (int i = 0; i < width_; ++i) {
    const long col = left + i;
    if (col > kColumns) break;
    if (col < 1) continue;
    const bool inItem = item != nullptr && static_cast<size_t>(i) < item->size();
    Cell& cell = console.At(row, static_cast<int>(col));
    cell.ch = inItem ? static_cast<std::uint8_t>((*item)[static_cast<size_t>(i)]) : ' ';
    // Written as given: 255 is an attribute like any other here.
    cell.attr = static_cast<std::uint8_t>(attr);
  }
}

}  // namespace kit
