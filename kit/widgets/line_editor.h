// The single-line field editor: fixed-width text edited in place in the cells of one row. The
// state (the field's characters, the cursor, the insert mode), what each key and click does to
// it, and EditLine, which draws it and feeds it the console's input events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "kit/console/console.h"
#include "kit/console/key_code.h"
#include "kit/text/text.h"

namespace kit {

struct LineEditor {
  Text chars;       // the field, always its full width
  int visible = 0;  // cells that lie on the screen; the rest read as spaces, take no writes
  int cursor = 0;   // 0-based cell of the cursor
  bool insert = false;
  bool capitals = false;
  Text refused;                 // character codes the field never takes: typed, they do nothing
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

// Applies one key; kEnd (with ending set) when the key ends the edit. A refused character is
// never typed and changes nothing.
EditStep HandleKey(LineEditor& editor, KeyCode key);

struct EditLineOptions {
  int row = 1;
  int col = 1;                  // the field's first cell
  bool capitals = false;        // letters a-z are shown and typed as capitals
  bool insert = false;          // the mode the edit starts in; Ins switches it
  Text refused;                 // character codes never typed into the field (the caller's rule)
  std::uint8_t normalAttr = 7;  // the field's cells after the edit
  std::uint8_t editAttr = 112;  // the field's cells while it is edited
  int cursorCol = 1;            // where the cursor starts; moved into the field
  // Which mouse presses and wheel turns end the edit, for the caller to act on; unset, none
  // does. A click on the field's own cells moves the cursor there instead.
  std::function<bool(const InputEvent&)> mouseEnds = nullptr;
  // The field before was filled by a pasted line that goes on: the rest of that line (pasted
  // characters up to the next pasted line break, and the break) is dropped, so each pasted
  // line fills one field. Anything not pasted, the start of a new paste too, ends the dropping.
  bool restOfPastedLine = false;
  // The paste under way has no field left to fill: every pasted key is dropped (after the rest
  // of the pasted line, when restOfPastedLine drops that), up to anything not pasted, the
  // start of a new paste too. pasteDropped, when set, runs once, at the first key dropped so.
  bool dropPaste = false;
  std::function<void()> pasteDropped = nullptr;
};

struct EditLineResult {
  KeyCode key = key::kNone;         // the key that ended the edit
  int length = 0;                   // position of the last character that is not a space, or 0
  int cursorCol = 0;                // the cursor's screen column at the end
  bool insert = false;              // the mode at the end
  std::optional<InputEvent> mouse;  // the mouse event that ended the edit (key is then 0)
  bool pasted = false;              // the key that ended the edit came in a paste
};

// Edits text (its width is the field's) until a key or a mouse event the options name ends
// the edit; text then holds the field's characters and its cells take normalAttr. The cursor
// shows the mode (a block from scan line 3 in insert mode, an underline otherwise) and gets
// its shape on entry back at the end. Pasted characters are typed and a pasted line break acts
// as Enter; no other pasted key acts. An empty text returns at once.
EditLineResult EditLine(Console& console, Text& text, const EditLineOptions& options);

}  // namespace kit
