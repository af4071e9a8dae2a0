// The field editor's state and what each key does to it, apart from the screen: the state
// holds the field's characters, the cursor and the insert mode; HandleKey applies one key.
#pragma once

#include "kit/console/key_code.h"
#include "kit/text/text.h"

namespace kit {

struct LineEditor {
  Text chars;       // the field, always its full width
  int visible = 0;  // cells that lie on the screen; the rest read as spaces, take no writes
  int cursor = 0;   // 0-based cell of the cursor
  bool insert = false;
  bool capitals = false;
  KeyCode ending = key::kNone;  // the key that ended the edit, once it has ended

  // A field of text's width, its first `visible` cells on screen, the cursor at cell `cursor`
  // (kept inside the field); characters are upper-cased at once when capitals is set.
  LineEditor(const Text& text, int visible, int cursor, bool insert, bool capitals);

  // Position of the last cell that is not a space (1-based), or 0 when there is none.
  int Length() const;
};

// The cell (0-based) a click on cell `cell` of a field holding text puts the cursor on: the
// clicked cell inside the text, else the cell just after the text (the last cell when the
// text fills the field).
int CellForClick(const Text& text, int cell);

enum class EditStep { kContinue, kEnd };

// Applies one key; kEnd (with ending set) when the key ends the edit. Code 26 (Ctrl-Z) is never
// typed and changes nothing.
EditStep HandleKey(LineEditor& editor, KeyCode key);

}  // namespace kit
