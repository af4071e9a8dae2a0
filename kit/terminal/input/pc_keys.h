// What the PC keyboard gives for a key held with Shift, Ctrl or Alt, so a terminal's report of
// a modified key can be turned into the code the same keys give on the PC.
#pragma once

#include "kit/console/key_code.h"

namespace kit {

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The modifiers of an xterm-style parameter (1 + shift 1 + alt 2 + ctrl 4 + meta 8; meta counts
// as Alt, higher bits such as Caps Lock are ignored).
Modifiers ModifiersFromParameter(int parameter);

// The code of a key without a character (base, unmodified) held with the modifiers, as the PC
// gives it: Alt wins over Ctrl, Ctrl over Shift; Shift with a cursor or editing key gives the key.
// Returns key::kNone when the PC has no code for that combination.
KeyCode ModifiedKey(KeyCode base, Modifiers modifiers);

// The code Alt with a typed character gives on a US PC keyboard (its scan code negated, with the
// PC's own codes for the digit row), or key::kNone when that key has none.
KeyCode AltCharacterKey(unsigned char c);

}  // namespace kit
