// The single-line field editor: edits fixed-width text in place in the cells of one row.
#pragma once

#include "kit/console.h"

namespace kit {

// Edits the field of text's width at (row, col) until a key ends the edit. On return text
// holds the field's cells, length the position of its last non-space, key the ending key,
// cursorCol the cursor's column; the cells get normalAttr. Flags count as on only when 1.
void EditLine(Console& console, Text& text, int& length, KeyCode& key, int upperCase,
              int normalAttr, int editAttr, int row, int col, int& cursorCol);

}  // namespace kit
