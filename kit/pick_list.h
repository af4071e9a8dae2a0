// A scrolling list of text items in one or more columns with a highlight bar.
#pragma once

#include <vector>

#include "kit/console.h"

namespace kit {

// The list keeps its layout and position between calls, so a call with exitKey 3 resumes
// where the previous one ended.
//
// Arguments the list cannot show are made safe rather than trusted: no items (or itemCount
// below 1) returns at once with exitKey Esc and itemCount 0, drawing nothing and reading no
// key; itemCount beyond items.size() is cut to it; a start item outside the list is moved to
// the nearer end; rowsPerColumn and columnsPerPage below 1 count as 1; items shorter than
// item 1 are drawn padded with spaces; cells of a page that do not fit on the screen are not
// drawn; a resume before any fresh layout starts afresh from the arguments.
class PickList {
 public:
  // items[0] is item 1. Draws the page, moves the bar with the arrow keys, and returns on any
  // other key with itemCount = the item under the bar and exitKey = that key.
  void Run(Console& console, const std::vector<Text>& items, int startItem, int& itemCount,
           KeyCode& exitKey, int normalAttr, int highlightAttr, int rowsPerColumn,
           int columnsPerPage, int columnGap, int topRow, int leftColumn);

  static constexpr KeyCode kResume = 3;

 private:
  // Sets up layout and position from the arguments; false when there is nothing to show.
  bool StartFresh(const std::vector<Text>& items, int startItem, int itemCount, int normalAttr,
                  int highlightAttr, int rowsPerColumn, int columnsPerPage, int columnGap,
                  int topRow, int leftColumn);
  // Keeps a resumed position inside a list that may have shrunk; false when it is empty.
  bool FitResumed(const std::vector<Text>& items);
  // Acts on a movement key; false when the key was ignored (nothing to redraw).
  bool Move(KeyCode key);
  void DrawPage(Console& console, const std::vector<Text>& items) const;
  // W cells of text (padded with spaces) at slot k, clipped to the screen.
  void DrawSlot(Console& console, int k, const Text* item, int attr) const;

  bool hasLayout_ = false;
  int width_ = 0;  // W: every slot is this many cells wide
  int rowsPerColumn_ = 1;
  int perPage_ = 1;  // P
  int columnGap_ = 0;
  int topRow_ = 1;
  int leftColumn_ = 1;
  int normalAttr_ = 0;
  int highlightAttr_ = 0;
  int count_ = 0;
  int currentItem_ = 1;
  int firstOnPage_ = 1;
};

}  // namespace kit
