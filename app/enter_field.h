// Editing one field of a screen: the line editor restarted on keys that stay in the field,
// a filled last cell taken as Enter, every ending key passed through the function keys.
#pragma once

#include "app/app_state.h"
#include "kit/console.h"

namespace app {

// Edits text at (row, col) and returns the edited value without trailing spaces and NULs.
// normalAttr <= 0 is replaced by the attribute already on the screen at the field.
kit::Text EnterField(AppState& state, kit::Console& console, const kit::Text& text, int& length,
                     kit::KeyCode& key, int upperCase, int& normalAttr, int editAttr, int row,
                     int col);

// The attribute (0-255) of the cell at (row, col).
int AttrAt(kit::Console& console, int row, int col);

}  // namespace app
