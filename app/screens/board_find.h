// Finding a board in the list by any of what it shows and holds.
#pragma once

#include "app/document/board_table.h"
#include "kit/text/text.h"

namespace app {

// Whether the pattern (case blind for a-z, "?" any one character) lies in board i's name (as
// the list shows it) or in one of its sixteen fields.
bool BoardMatches(const BoardTable& boards, int i, const kit::Text& pattern);

// The first board after board `after` that matches, going round past the last to the first and
// ending with `after` itself; 0 when none does.
int FindBoard(const BoardTable& boards, int after, const kit::Text& pattern);

}  // namespace app
