// One thing the terminal reported: a key press, the start or end of a bracketed paste, or a
// mouse button or wheel.
#pragma once

#include <cstdint>

#include "kit/key_code.h"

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
  int row = 0;                    // mouse: the terminal cell, 1-based
  int col = 0;

  // A key press.
  static InputEvent Key(KeyCode k) { return {Kind::kKey, k}; }
  // A mouse report at the 1-based terminal cell.
  static InputEvent Mouse(Kind kind, Button button, int row, int col) {
    return {kind, key::kNone, button, row, col};
  }
  bool operator==(const InputEvent&) const = default;
};

}  // namespace kit
