// One thing the terminal reported: a key press (typed, or part of a bracketed paste), the start
// or end of a paste, or a mouse button or wheel.
#pragma once

#include <cstdint>

#include "kit/console/key_code.h"

namespace kit {

struct InputEvent {
  enum class Kind : std::uint8_t {
    kKey,
    kPasteBegin,
    kPasteEnd,
    kMousePress,
    kMouseRelease,
    kWheelUp,
    kWheelDown,
  };
  enum class Button : std::uint8_t { kNone, kLeft, kMiddle, kRight };

  Kind kind = Kind::kKey;
  KeyCode key = key::kNone;       // kKey: the key
  Button button = Button::kNone;  // press and release: which button (a release may not say)
  int row = 0;                    // mouse: the cell, 1-based
  int col = 0;
  bool pasted = false;  // kKey: the key came inside a paste (a character or Enter only)

  // A key press.
  static InputEvent Key(KeyCode k) { return {Kind::kKey, k}; }
  // A character or line break (Enter) that came inside a paste.
  static InputEvent Pasted(KeyCode k) { return {Kind::kKey, k, Button::kNone, 0, 0, true}; }
  // A mouse report at the 1-based terminal cell.
  static InputEvent Mouse(Kind kind, Button button, int row, int col) {
    return {kind, key::kNone, button, row, col};
  }
  // True for a key press that was typed, not pasted.
  bool IsTypedKey() const { return kind == Kind::kKey && !pasted; }
  // True for a press of the left button, the one that clicks.
  bool IsClick() const { return kind == Kind::kMousePress && button == Button::kLeft; }
  bool operator==(const InputEvent&) const = default;
};

}  // namespace kit
