#include "app/enter_field.h"

#include "app/function_keys.h"
#include "kit/edit_line.h"

namespace app {

kit::Text EnterField(AppState& state, kit::Console& console, const kit::Text& text, int& length,
                     kit::KeyCode& key, int upperCase, int& normalAttr, int editAttr, int row,
                     int col) {
  kit::Text value = text;
  if (normalAttr < 1) normalAttr = AttrAt(console, row, col);
  int cursorCol = 1;  // left of every field: the widget starts on the first cell
  for (;;) {
    console.ShowCursor();
    kit::EditLine(console, value, length, key, upperCase, normalAttr, editAttr, row, col,
                  cursorCol);
    console.HideCursor();
    // A character that filled the last cell acts as Enter; a trailing NUL makes the lengths
    // differ and lets the character through.
    if (static_cast<int>(kit::TrimRight(value).size()) == length && key > 31 && key < 256)
      key = kit::key::kEnter;
    HandleGlobalKey(state, console, key);
    // These only mean the user stays in the field (edges of the field, F5).
    if (key != 0 && key != kit::key::kBackspace && key != kit::key::kLeft &&
        key != kit::key::kRight)
      break;
  }
  return kit::TrimRight(value);
}

int AttrAt(kit::Console& console, int row, int col) {
  kit::CellBuffer cell;
  console.SaveRect(row, col, row, col, cell);
  return (cell.at(0) >> 8) & 0xFF;
}

}  // namespace app
