// Key presses as the program sees them: a character code 1-255 (Ctrl+letter 1-26), or the
// negated PC keyboard scan code of a key without a character (Alt combinations included).
#pragma once

#include <cstdint>

namespace kit {

using KeyCode = std::int16_t;

namespace key {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kCtrlC = 3;
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kTab = 9;
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kCtrlZ = 26;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kSpace = 32;
inline constexpr KeyCode kF1 = -59;
inline constexpr KeyCode kF2 = -60;
inline constexpr KeyCode kF3 = -61;
inline constexpr KeyCode kF4 = -62;
inline constexpr KeyCode kF5 = -63;
inline constexpr KeyCode kF6 = -64;
inline constexpr KeyCode kF7 = -65;
inline constexpr KeyCode kF8 = -66;
inline constexpr KeyCode kF9 = -67;
inline constexpr KeyCode kF10 = -68;
inline constexpr KeyCode kF11 = -133;
inline constexpr KeyCode kF12 = -134;
inline constexpr KeyCode kHome = -71;
inline constexpr KeyCode kUp = -72;
inline constexpr KeyCode kPgUp = -73;
inline constexpr KeyCode kLeft = -75;
inline constexpr KeyCode kRight = -77;
inline constexpr KeyCode kEnd = -79;
inline constexpr KeyCode kDown = -80;
inline constexpr KeyCode kPgDn = -81;
inline constexpr KeyCode kIns = -82;
inline constexpr KeyCode kDel = -83;

// Keys with Shift, Ctrl or Alt that the PC keyboard gives codes of their own. Shift with a
// cursor or editing key gives the key itself.
inline constexpr KeyCode kShiftTab = -15;
inline constexpr KeyCode kShiftF1 = -84;  // Shift-F1 to Shift-F10 are -84 to -93
inline constexpr KeyCode kCtrlF1 = -94;   // Ctrl-F1 to Ctrl-F10 are -94 to -103
inline constexpr KeyCode kAltF1 = -104;   // Alt-F1 to Alt-F10 are -104 to -113
inline constexpr KeyCode kShiftF11 = -135;
inline constexpr KeyCode kShiftF12 = -136;
inline constexpr KeyCode kCtrlF11 = -137;
inline constexpr KeyCode kCtrlF12 = -138;
inline constexpr KeyCode kAltF11 = -139;
inline constexpr KeyCode kAltF12 = -140;
inline constexpr KeyCode kCtrlLeft = -115;
inline constexpr KeyCode kCtrlRight = -116;
inline constexpr KeyCode kCtrlEnd = -117;
inline constexpr KeyCode kCtrlPgDn = -118;
inline constexpr KeyCode kCtrlHome = -119;
inline constexpr KeyCode kCtrlPgUp = -132;
inline constexpr KeyCode kCtrlUp = -141;
inline constexpr KeyCode kCtrlDown = -145;
inline constexpr KeyCode kCtrlIns = -146;
inline constexpr KeyCode kCtrlDel = -147;
inline constexpr KeyCode kAltHome = -151;
inline constexpr KeyCode kAltUp = -152;
inline constexpr KeyCode kAltPgUp = -153;
inline constexpr KeyCode kAltLeft = -155;
inline constexpr KeyCode kAltRight = -157;
inline constexpr KeyCode kAltEnd = -159;
inline constexpr KeyCode kAltDown = -160;
inline constexpr KeyCode kAltPgDn = -161;
inline constexpr KeyCode kAltIns = -162;
inline constexpr KeyCode kAltDel = -163;
}  // namespace key

}  // namespace kit
