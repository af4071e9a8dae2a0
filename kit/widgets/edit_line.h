// The single-line field editor: edits fixed-width text in place in the cells of one row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "kit/console/console.h"

namespace kit {

struct EditLineOptions {
  int row = 1;
  int col = 1;                  // the field's first cell
  bool capitals = false;        // letters a-z are shown and typed as capitals
  std::uint8_t normalAttr = 7;  // the field's cells after the edit
  std::uint8_t editAttr = 112;  // the field's cells while it is edited
  int cursorCol = 1;            // where the cursor starts; moved into the field
  // Which mouse presses and wheel turns end the edit, for the caller to act on; unset, none
  // does. A click on the field's own cells moves the cursor there instead.
  std::function<bool(const InputEvent&)> mouseEnds = nullptr;
};

struct EditLineResult {
  KeyCode key = key::kNone;         // the key that ended the edit
  int length = 0;                   // position of the last character that is not a space, or 0
  int cursorCol = 0;                // the cursor's screen column at the end
  std::optional<InputEvent> mouse;  // the mouse event that ended the edit (key is then 0)
};

// Edits text (its width is the field's) until a key or a mouse event the options name ends
// the edit; text then holds the field's characters and its cells take normalAttr. Pasted
// characters are typed and a pasted line break acts as Enter; no other pasted key acts. An
// empty text returns at once.
EditLineResult EditLine(Console& console, Text& text, const EditLineOptions& options);

}  // namespace kit
