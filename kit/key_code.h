// Key presses as the program sees them: a character code 1-255 (Ctrl+letter 1-26), or the
// negated PC keyboard scan code of a key without a character (Alt combinations included).
#pragma once

#include <cstdint>

namespace kit {

using KeyCode = std::int16_t;

namespace key {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kTab = 9;
inline constexpr KeyCode kEnter = 13;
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
}  // namespace key

}  // namespace kit
