#include "kit/key_decoder.h"

#include <utility>

#include "kit/cp437.h"

namespace kit {
namespace {

constexpr char kEsc = '\x1b';

// The forms xterm, rxvt, the Linux console, vt100 and tmux send, whatever TERM claims, so a
// key works even when the terminal's description is not quite right.
const std::pair<const char*, KeyCode> kBuiltIn[] = {
    // Cursor keys, normal and application mode.
    {"\x1b[A", key::kUp},
    {"\x1b[B", key::kDown},
    {"\x1b[C", key::kRight},
    {"\x1b[D", key::kLeft},
    {"\x1bOA", key::kUp},
    {"\x1bOB", key::kDown},
    {"\x1bOC", key::kRight},
    {"\x1bOD", key::kLeft},
    // Home and End in all their forms.
    {"\x1b[1~", key::kHome},
    {"\x1b[7~", key::kHome},
    {"\x1b[H", key::kHome},
    {"\x1bOH", key::kHome},
    {"\x1b[4~", key::kEnd},
    {"\x1b[8~", key::kEnd},
    {"\x1b[F", key::kEnd},
    {"\x1bOF", key::kEnd},
    {"\x1b[2~", key::kIns},
    {"\x1b[3~", key::kDel},
    {"\x1b[5~", key::kPgUp},
    {"\x1b[6~", key::kPgDn},
    // F1-F4: xterm/vt100 (SS3), rxvt (CSI n ~), Linux console (CSI [ letter).
    {"\x1bOP", key::kF1},
    {"\x1bOQ", key::kF2},
    {"\x1bOR", key::kF3},
    {"\x1bOS", key::kF4},
    {"\x1b[11~", key::kF1},
    {"\x1b[12~", key::kF2},
    {"\x1b[13~", key::kF3},
    {"\x1b[14~", key::kF4},
    {"\x1b[[A", key::kF1},
    {"\x1b[[B", key::kF2},
    {"\x1b[[C", key::kF3},
    {"\x1b[[D", key::kF4},
    {"\x1b[[E", key::kF5},
    {"\x1b[15~", key::kF5},
    {"\x1b[17~", key::kF6},
    {"\x1b[18~", key::kF7},
    {"\x1b[19~", key::kF8},
    {"\x1b[20~", key::kF9},
    {"\x1b[21~", key::kF10},
    {"\x1b[23~", key::kF11},
    {"\x1b[24~", key::kF12},
    // The numeric keypad in application mode gives its characters.
    {"\x1bOM", key::kEnter},
    {"\x1bOj", '*'},
    {"\x1bOk", '+'},
    {"\x1bOl", ','},
    {"\x1bOm", '-'},
    {"\x1bOn", '.'},
    {"\x1bOo", '/'},
    {"\x1bOp", '0'},
    {"\x1bOq", '1'},
    {"\x1bOr", '2'},
    {"\x1bOs", '3'},
    {"\x1bOt", '4'},
    {"\x1bOu", '5'},
    {"\x1bOv", '6'},
    {"\x1bOw", '7'},
    {"\x1bOx", '8'},
    {"\x1bOy", '9'},
};

// PC scan codes of the letter keys, A to Z.
constexpr KeyCode kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The key that Alt with the character c gives (its scan code negated), or 0 for none.
KeyCode AltKey(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(-kLetterScan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(-kLetterScan[c - 'A']);
  if (c >= '1' && c <= '9') return static_cast<KeyCode>(-(120 + (c - '1')));
  if (c == '0') return -129;
  if (c == '-') return -130;
  if (c == '=') return -131;
  return 0;
}

bool IsCursorOrEditKey(KeyCode k) {
  switch (k) {
    case key::kHome:
    case key::kUp:
    case key::kPgUp:
    case key::kLeft:
    case key::kRight:
    case key::kEnd:
    case key::kDown:
    case key::kPgDn:
    case key::kIns:
    case key::kDel:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  for (const auto& [bytes, key] : kBuiltIn) sequences_[bytes] = key;
}

void KeyDecoder::AddSequence(std::string_view bytes, KeyCode key) {
  // Single bytes (Backspace as ^H or DEL, say) are decoded as characters, never by table.
  if (bytes.size() < 2 || bytes[0] != kEsc) return;
  sequences_[std::string(bytes)] = key;
}

void KeyDecoder::Push(unsigned char byte) {
  held_.push_back(static_cast<char>(byte));
  Resolve(false);
}

void KeyDecoder::Timeout() { Resolve(true); }

KeyCode KeyDecoder::TakeKey() {
  const KeyCode k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::Clear() {
  held_.clear();
  keys_.clear();
}

void KeyDecoder::Resolve(bool timedOut) {
  while (!held_.empty()) {
    const auto first = static_cast<unsigned char>(held_[0]);
    if (first == static_cast<unsigned char>(kEsc)) {
      if (!ResolveEscape(timedOut)) return;
    } else if (first >= 0x80 && utf8_) {
      if (!ResolveUtf8(timedOut)) return;
    } else {
      EmitByte(first);
      held_.erase(0, 1);
    }
  }
}

bool KeyDecoder::ResolveEscape(bool timedOut) {
  const std::string_view h = held_;
  if (const auto it = sequences_.find(h); it != sequences_.end()) {
    keys_.push_back(it->second);
    held_.clear();
    return true;
  }
  const auto next = sequences_.lower_bound(h);
  const bool prefix = next != sequences_.end() && next->first.starts_with(h);
  if (h.size() == 1 || prefix) {
    if (!timedOut) return false;
    // What came is all there is: Esc alone, Alt with '[' or 'O', or a cut-off sequence.
    if (h.size() == 1) keys_.push_back(key::kEsc);
    if (h.size() == 2) {
      if (const KeyCode alt = AltKey(static_cast<unsigned char>(h[1]))) keys_.push_back(alt);
    }
    held_.clear();
    return true;
  }

  const auto second = static_cast<unsigned char>(h[1]);
  if (second == '[' && !(h.size() >= 3 && h[2] == '[')) {
    // A control sequence: parameters, intermediates, then one final byte.
    size_t i = 2;
    while (i < h.size() && static_cast<unsigned char>(h[i]) >= 0x30 &&
           static_cast<unsigned char>(h[i]) <= 0x3F)
      ++i;
    while (i < h.size() && static_cast<unsigned char>(h[i]) >= 0x20 &&
           static_cast<unsigned char>(h[i]) <= 0x2F)
      ++i;
    if (i == h.size()) {
      if (!timedOut) return false;
      held_.clear();
      return true;
    }
    const auto final = static_cast<unsigned char>(h[i]);
    if (final < 0x40 || final > 0x7E) {
      // Broken off by another byte: drop the fragment, decode the byte on its own.
      held_.erase(0, i);
      return true;
    }
    // Shift with a cursor or editing key gives the key itself, as on the PC; other
    // modified and unknown keys are dropped rather than typed as text.
    const std::string_view params = h.substr(2, i - 2);
    const size_t semi = params.find(';');
    if (semi != std::string_view::npos && params.substr(semi + 1) == "2") {
      const std::string_view number = params.substr(0, semi);
      std::string base = "\x1b[";
      if (number != "1") base += number;
      base += static_cast<char>(final);
      const auto it = sequences_.find(base);
      if (it != sequences_.end() && IsCursorOrEditKey(it->second)) keys_.push_back(it->second);
    }
    held_.clear();
    return true;
  }
  if (second == '[' || second == 'O') {
    // A complete three- or four-byte sequence that no key of ours sends.
    held_.clear();
    return true;
  }
  if (second == static_cast<unsigned char>(kEsc) || second < 0x20 || second >= 0x7F) {
    // Esc followed by another key: both are keys of their own.
    keys_.push_back(key::kEsc);
    held_.erase(0, 1);
    return true;
  }
  if (const KeyCode alt = AltKey(second)) keys_.push_back(alt);
  held_.clear();
  return true;
}

bool KeyDecoder::ResolveUtf8(bool timedOut) {
  const auto lead = static_cast<unsigned char>(held_[0]);
  size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    held_.erase(0, 1);  // not a lead byte
    return true;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= held_.size()) {
      if (!timedOut) return false;
      held_.clear();
      return true;
    }
    const auto b = static_cast<unsigned char>(held_[i]);
    if ((b & 0xC0) != 0x80) {
      held_.erase(0, i);  // cut short: drop it, decode what follows
      return true;
    }
    c = (c << 6) | (b & 0x3F);
  }
  held_.erase(0, length);
  EmitCharacter(c);
  return true;
}

void KeyDecoder::EmitByte(unsigned char byte) {
  if (byte == 0) return;  // Ctrl-Space and Ctrl-@: no character key of the PC
  if (byte == 0x7F) {
    keys_.push_back(key::kBackspace);  // terminals send DEL for Backspace
    return;
  }
  if (byte >= 0x80) {
    EmitCharacter(byte);
    return;
  }
  keys_.push_back(static_cast<KeyCode>(byte));
}

void KeyDecoder::EmitCharacter(char32_t c) {
  // Only the PC's own characters 128-255 are typed this way; the pictures it shows for
  // control codes are not, so typing one never acts like a Ctrl key.
  const int code = Cp437FromUnicode(c);
  if (code >= 128) keys_.push_back(static_cast<KeyCode>(code));
}

}  // namespace kit
