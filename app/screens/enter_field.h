// Editing one field of a screen: the line editor restarted on keys that stay in the field,
// a filled last cell taken as Enter, every ending key handed to the run's keys first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/screens/palette.h"
#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

struct FieldOptions {
  int row = 1;
  int col = 1;
  bool capitals = false;
  // The field's attribute after the edit; without one, the attribute on the screen there.
  std::optional<std::uint8_t> normalAttr;
  std::uint8_t editAttr = palette::kEditing;
  int cursorCol = 0;  // the screen column the cursor starts on; 0: the field's first cell
  // Mouse presses and wheel turns that leave the field, for the caller to act on.
  std::function<bool(const kit::InputEvent&)> mouseEnds = nullptr;
  // The field before was left by a pasted line that filled it: the rest of that line is
  // dropped here (see kit::EditLineOptions).
  bool restOfPastedLine = false;
  // The paste under way has no field left: the rest of it is dropped, and pasteDropped runs
  // once if anything is (see kit::EditLineOptions).
  bool dropPaste = false;
  std::function<void()> pasteDropped = nullptr;
};

struct FieldResult {
  kit::Text value;                       // the edited text without trailing spaces and NULs
  kit::KeyCode key = 0;                  // the ending key, as the run's keys gave it back
  int length = 0;                        // position of the last character that is not a space, or 0
  std::optional<kit::InputEvent> mouse;  // the mouse event that left the field (key 0)
  bool filledByPaste = false;            // left because a pasted character filled the last cell
  int cursorCol = 0;                     // the cursor's screen column when the field was left
  bool pastedBreak = false;              // left by a pasted line break
};

// Edits text at (row, col) until a key or one of the options' mouse events leaves the field.
FieldResult EnterField(kit::Console& console, const kit::Text& text, const FieldOptions& options,
                       ScreenKeys& keys);

}  // namespace app
