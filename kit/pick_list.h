// A scrolling list of text items in one or more columns with a highlight bar.
#pragma once

#include <vector>

#include "kit/console.h"

namespace kit {

// The list keeps its layout and position between calls, so a call with exitKey 3 resumes
// where the previous one ended.
class PickList {
 public:
  // items[0] is item 1. Draws the page, moves the bar with the arrow keys, and returns on any
  // other key with itemCount = the item under the bar and exitKey = that key.
  void Run(Console& console, const std::vector<Text>& items, int startItem, int& itemCount,
           KeyCode& exitKey, int normalAttr, int highlightAttr, int rowsPerColumn,
           int columnsPerPage, int columnGap, int topRow, int leftColumn);

 private:
  // (state members are the implementation's)
};

}  // namespace kit
