/*
 * Maps a key and the modifiers held with it to one key code, using constant tables and fixed
 * distances between codes, with no state kept between calls. The flags unpacked from a terminal's
 * parameter are the form in which ModifiedKey takes its modifiers, while AltCharacterKey needs
 * only the typed byte. Both lookups fall through to key::kNone when nothing matches.
 */
#include "kit/terminal/input/pc_keys.h"

namespace kit {
namespace {

// PC scan codes of the letter keys, A to Z.
constexpr KeyCode kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct CursorCodes {
  KeyCode plain, ctrl, alt;
};

constexpr CursorCodes kCursorKeys[] = {
    {key::kHome, key::kCtrlHome, key::kAltHome},    {key::kUp, key::kCtrlUp, key::kAltUp},
    {key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},    {key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {key::kRight, key::kCtrlRight, key::kAltRight}, {key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {key::kDown, key::kCtrlDown, key::kAltDown},    {key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {key::kIns, key::kCtrlIns, key::kAltIns},       {key::kDel, key::kCtrlDel, key::kAltDel},
};

KeyCode Pick(Modifiers m, KeyCode plain, KeyCode shift, KeyCode ctrl, KeyCode alt) {
  if (m.alt) return alt;
  if (m.ctrl) return ctrl;
  if (m.shift) return shift;
  return plain;
}

}  // namespace

Modifiers ModifiersFromParameter(int parameter) {
  // Parameter 6 gives bits 5, so Shift and Ctrl; 0, 1 and negative values give no modifiers. The
  // mask 10 joins the Alt bit 2 and the meta bit 8.
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

KeyCode ModifiedKey(KeyCode base, Modifiers m) {
  // Function key codes run downwards, so kF1 is the highest; F3 has i = 2 and takes the code two
  // below kShiftF1, kCtrlF1 or kAltF1.
  if (base <= key::kF1 && base >= key::kF10) {
    const int i = key::kF1 - base;  // 0 for F1
    return Pick(m, base, static_cast<KeyCode>(key::kShiftF1 - i),
                static_cast<KeyCode>(key::kCtrlF1 - i), static_cast<KeyCode>(key::kAltF1 - i));
  }
  if (base == key::kF11) return Pick(m, base, key::kShiftF11, key::kCtrlF11, key::kAltF11);
  if (base == key::kF12) return Pick(m, base, key::kShiftF12, key::kCtrlF12, key::kAltF12);
  for (const CursorCodes& c : kCursorKeys)
    if (c.plain == base) return Pick(m, base, base, c.ctrl, c.alt);
  // Reached for any base outside the function and cursor tables, even with no modifier held.
  return key::kNone;
}

KeyCode AltCharacterKey(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(-kLetterScan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(-kLetterScan[c - 'A']);
  // The digit row has codes of its own with Alt, whether Shift is held or not.
  static constexpr unsigned char kDigitRow[] = "1234567890-=";
  static constexpr unsigned char kShiftedDigitRow[] = "!@#$%^&*()_+";
  // '1' gives -120, '0' -129 and '=' -131. Stopping at 12 keeps the strings' closing NUL from
  // matching a zero byte.
  for (int i = 0; i < 12; ++i)
    if (c == kDigitRow[i] || c == kShiftedDigitRow[i]) return static_cast<KeyCode>(-(120 + i));
  // The punctuation keys give their scan codes, shifted or not.
  static constexpr struct {
    unsigned char plain, shifted;
    KeyCode scan;
  } kPunctuation[] = {{'[', '{', 26},  {']', '}', 27}, {';', ':', 39},
                      {'\'', '"', 40}, {'`', '~', 41}, {'\\', '|', 43},
                      {',', '<', 51},  {'.', '>', 52}, {'/', '?', 53}};
  for (const auto& p : kPunctuation)
    if (c == p.plain || c == p.shifted) return static_cast<KeyCode>(-p.scan);
  return key::kNone;
}

}  // namespace kit
