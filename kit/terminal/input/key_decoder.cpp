#include "kit/terminal/input/key_decoder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "kit/terminal/input/pc_keys.h"
#include "kit/text/cp437.h"
#include "kit/text/utf8.h"

namespace kit {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr unsigned char kBel = 0x07;

// The forms xterm, rxvt, the Linux console, vt100 and tmux send, whatever TERM claims, so a
// key works even when the terminal's description is not quite right. Modified forms (xterm's
// Esc [ 1 ; 5 D, rxvt's Esc [ 7 ^) are worked out from these.
struct Sequence {
  std::string_view bytes;
  KeyCode key;
};

constexpr Sequence kBuiltInForms[] = {
    // Cursor keys, normal and application mode.
    {"\x1b[A", key::kUp},
    {"\x1b[B", key::kDown},
    {"\x1b[C", key::kRight},
    {"\x1b[D", key::kLeft},
    {"\x1bOA", key::kUp},
    {"\x1bOB", key::kDown},
    {"\x1bOC", key::kRight},
    {"\x1bOD", key::kLeft},
    // rxvt: Shift with an arrow (the arrow itself on the PC), Ctrl with an arrow.
    {"\x1b[a", key::kUp},
    {"\x1b[b", key::kDown},
    {"\x1b[c", key::kRight},
    {"\x1b[d", key::kLeft},
    {"\x1bOa", key::kCtrlUp},
    {"\x1bOb", key::kCtrlDown},
    {"\x1bOc", key::kCtrlRight},
    {"\x1bOd", key::kCtrlLeft},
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
    {"\x1b[Z", key::kShiftTab},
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
    // rxvt and the Linux console send Shift-F1 and Shift-F2 as F11 and F12, then these.
    {"\x1b[25~", key::kShiftF1 - 2},
    {"\x1b[26~", key::kShiftF1 - 3},
    {"\x1b[28~", key::kShiftF1 - 4},
    {"\x1b[29~", key::kShiftF1 - 5},
    {"\x1b[31~", key::kShiftF1 - 6},
    {"\x1b[32~", key::kShiftF1 - 7},
    {"\x1b[33~", key::kShiftF1 - 8},
    {"\x1b[34~", key::kShiftF1 - 9},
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

constexpr bool BytesLess(const Sequence& a, const Sequence& b) { return a.bytes < b.bytes; }

// The built-in forms sorted by their bytes when compiling, so nothing is built at start-up and
// a lookup is a binary search.
constexpr auto kBuiltIn = [] {
  std::array<Sequence, std::size(kBuiltInForms)> sorted{};
  std::copy(std::begin(kBuiltInForms), std::end(kBuiltInForms), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), BytesLess);
  return sorted;
}();
static_assert(std::adjacent_find(kBuiltIn.begin(), kBuiltIn.end(),
                                 [](const Sequence& a, const Sequence& b) {
                                   return a.bytes == b.bytes;
                                 }) == kBuiltIn.end(),
              "each built-in form stands for one key");

// Where sequence is, or would go, in a table sorted by bytes.
template <typename Table>
auto Place(Table& table, std::string_view sequence) {
  return std::lower_bound(
      std::begin(table), std::end(table), sequence,
      [](const auto& entry, std::string_view bytes) { return entry.bytes < bytes; });
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

// The decimal number in field, or -1 when it is empty or holds anything but digits. Large
// values stop growing, so nothing overflows.
int Number(std::string_view field) {
  if (!AllDigits(field)) return -1;
  int value = 0;
  for (char c : field)
    if (value < 100000) value = value * 10 + (c - '0');
  return value;
}

// A parameter list of exactly count numbers separated by ';', or false.
bool Numbers(std::string_view text, int* numbers, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t end = text.find(';');
    const bool last = i == count - 1;
    if (last != (end == std::string_view::npos)) return false;
    numbers[i] = Number(text.substr(0, end));
    if (numbers[i] < 0) return false;
    if (!last) text = text.substr(end + 1);
  }
  return true;
}

}  // namespace

int LoneEscapeWaitFrom(const char* escDelay) {
  if (escDelay == nullptr) return kLoneEscapeWaitMs;
  const int ms = Number(escDelay);
  return ms >= 0 && ms <= kMaxEscapeDelayMs ? ms : kLoneEscapeWaitMs;
}

KeyDecoder::KeyDecoder(std::string_view codeset, int loneEscapeWaitMs)
    : codeset_(std::string(codeset)),
      loneEscapeWaitMs_(loneEscapeWaitMs),
      sequenceWaitMs_(std::max(kEscapeWaitMs, loneEscapeWaitMs)) {
  held_.reserve(kMaxSequenceBytes);
}

void KeyDecoder::AddSequence(std::string_view bytes, KeyCode key) {
  // Single bytes (Backspace as ^H or DEL, say) are decoded as characters, never by table;
  // longer sequences than a key's are no key.
  if (bytes.size() < 2 || bytes.size() > kMaxSequenceBytes || bytes[0] != '\x1b') return;
  const auto it = Place(added_, bytes);
  if (it != added_.end() && it->bytes == bytes) {
    it->key = key;
  } else {
    added_.insert(it, AddedSequence{std::string(bytes), key});
  }
}

void KeyDecoder::Add(unsigned char byte) {
  // The reader of each state, in the order of State; both string states share one.
  using Reader = void (KeyDecoder::*)(unsigned char);
  static constexpr Reader kReaders[] = {&KeyDecoder::Ground,      &KeyDecoder::Utf8,
                                        &KeyDecoder::CodesetByte, &KeyDecoder::Escape,
                                        &KeyDecoder::Csi,         &KeyDecoder::LinuxFunction,
                                        &KeyDecoder::Ss3,         &KeyDecoder::X10Mouse,
                                        &KeyDecoder::String,      &KeyDecoder::String};
  static_assert(std::size(kReaders) == static_cast<size_t>(State::kStringEscape) + 1);
  const Reader read = kReaders[static_cast<size_t>(state_)];
  (this->*read)(byte);
}

void KeyDecoder::Timeout() {
  if (!Pending()) {
    // A paste gone quiet: its end marker is lost, and keys must act again.
    if (inPaste_) {
      inPaste_ = false;
      lastWasCr_ = false;
      events_.push_back({InputEvent::Kind::kPasteEnd});
    }
    return;
  }
  // What came is all there is: Esc alone, Alt with a letter that begins a longer sequence,
  // or a cut-off sequence, which is dropped.
  switch (state_) {
    case State::kEscape:
      Emit(key::kEsc);
      break;
    case State::kCsi:
    case State::kSs3:
      if (held_.size() == 2) Emit(AltCharacterKey(static_cast<unsigned char>(held_[1])));
      break;
    case State::kString:
      if (!stringBegun_) Emit(AltCharacterKey(static_cast<unsigned char>(held_[1])));
      break;
    default:
      break;
  }
  Reset();
}

InputEvent KeyDecoder::TakeEvent() {
  const InputEvent e = events_.front();
  events_.pop_front();
  return e;
}

void KeyDecoder::Clear() {
  Reset();
  events_.clear();
  inPaste_ = false;
  lastWasCr_ = false;
}

void KeyDecoder::Ground(unsigned char byte) {
  if (byte == kEsc) {
    // A sequence is dropped or taken whole, never typed: a CR before it still pairs with an
    // LF after it.
    state_ = State::kEscape;
    Hold(byte);
    return;
  }
  const bool afterCr = lastWasCr_;
  lastWasCr_ = false;
  if (byte < 0x80) {
    if (inPaste_) {
      PasteByte(byte, afterCr);
    } else {
      EmitByte(byte);
    }
    return;
  }
  if (!codeset_.IsUtf8()) {
    state_ = State::kCodeset;
    CodesetByte(byte);
    return;
  }
  const Utf8Lead lead = ReadUtf8Lead(byte);
  if (lead.length == 0) return;  // not a lead byte: dropped
  utf8Left_ = lead.length - 1;
  utf8Code_ = lead.bits;
  utf8Low_ = lead.low;
  utf8High_ = lead.high;
  state_ = State::kUtf8;
}

void KeyDecoder::Utf8(unsigned char byte) {
  if (byte < utf8Low_ || byte > utf8High_) {
    BreakOff(byte);  // cut short or ill-formed
    return;
  }
  utf8Code_ = (utf8Code_ << 6) | (byte & 0x3F);
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  if (--utf8Left_ > 0) return;
  Reset();
  EmitCharacter(utf8Code_);
}

void KeyDecoder::CodesetByte(unsigned char byte) {
  // A character is a few bytes at most; anything longer is no character.
  constexpr size_t kLongestCharacter = 8;
  const bool first = held_.empty();
  if (!first && byte < 0x20) {
    BreakOff(byte);  // no codeset has control codes inside its characters
    return;
  }
  Hold(byte);
  const Codeset::Decoded decoded = codeset_.Decode(held_);
  using Outcome = Codeset::Decoded::Outcome;
  if (decoded.outcome == Outcome::kCharacter) {
    Reset();
    EmitCharacter(decoded.c);
  } else if (decoded.outcome == Outcome::kInvalid || held_.size() >= kLongestCharacter) {
    if (first) {
      Reset();  // a byte that starts no character: dropped
    } else {
      BreakOff(byte);  // the start of a character cut short: the byte on its own
    }
  }
}

void KeyDecoder::Escape(unsigned char byte) {
  switch (byte) {
    case '[':
      state_ = State::kCsi;
      Hold(byte);
      return;
    case 'O':
      state_ = State::kSs3;
      Hold(byte);
      return;
    case 'P':  // DCS
    case ']':  // OSC
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      state_ = State::kString;
      stringIsOsc_ = byte == ']';
      stringBegun_ = false;
      Hold(byte);
      return;
    case kEsc:
      Emit(key::kEsc);  // Esc, then whatever the second one starts
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte >= 0x7F) {
    // Esc followed by another key: both are keys of their own.
    Emit(key::kEsc);
    BreakOff(byte);
    return;
  }
  Hold(byte);
  KeyCode k = Lookup(held_);
  if (k == key::kNone) k = AltCharacterKey(byte);
  Reset();
  Emit(k);
}

void KeyDecoder::Csi(unsigned char byte) {
  if (held_.size() == 2 && byte == '[') {
    state_ = State::kLinuxFunction;
    Hold(byte);
    return;
  }
  if (held_.size() == 2 && byte == 'M' && Lookup("\x1b[M") == key::kNone) {
    state_ = State::kX10Mouse;
    Hold(byte);
    return;
  }
  // rxvt ends Shift with a numbered key in '$' (Esc [ 7 $), where others put a final byte.
  const bool rxvtEnd =
      byte == '$' && !intermediate_ && !overlong_ && AllDigits(std::string_view(held_).substr(2));
  if (IsFinal(byte) || rxvtEnd) {
    Hold(byte);
    FinishCsi();
  } else if (IsParameter(byte) || IsIntermediate(byte)) {
    if (IsParameter(byte) && intermediate_) overlong_ = true;  // out of order: dropped at the end
    if (IsIntermediate(byte)) intermediate_ = true;
    Hold(byte);
  } else {
    BreakOff(byte);  // a control character or a byte outside the form (Esc starts anew)
  }
}

void KeyDecoder::LinuxFunction(unsigned char byte) {
  if (!IsFinal(byte)) {
    BreakOff(byte);
    return;
  }
  Hold(byte);
  const KeyCode k = Lookup(held_);
  Reset();
  Emit(k);
}

void KeyDecoder::Ss3(unsigned char byte) {
  if (IsParameter(byte)) {
    Hold(byte);  // the modifier of older xterms: Esc O 5 D
  } else if (IsFinal(byte)) {
    Hold(byte);
    FinishSs3();
  } else {
    BreakOff(byte);
  }
}

void KeyDecoder::X10Mouse(unsigned char byte) {
  Hold(byte);
  if (held_.size() < 6) return;
  // Three bytes, each offset by 32: button and modifiers, column, row.
  const int code = static_cast<unsigned char>(held_[3]) - 32;
  const int col = static_cast<unsigned char>(held_[4]) - 32;
  const int row = static_cast<unsigned char>(held_[5]) - 32;
  Reset();
  MouseEvent(code, (code & 3) == 3, row, col);
}

void KeyDecoder::String(unsigned char byte) {
  if (state_ == State::kStringEscape) {
    Reset();
    if (byte == '\\') return;  // ST: the string is complete
    // A new sequence cut the string short; it is dropped unread.
    Ground(kEsc);
    Add(byte);
    return;
  }
  stringBegun_ = true;
  if (byte == kEsc) {
    state_ = State::kStringEscape;
  } else if (byte == kBel && stringIsOsc_) {
    Reset();
  }
  // The body is consumed unread: no key can be in it.
}

void KeyDecoder::FinishCsi() {
  const std::string_view seq = held_;
  const auto final = static_cast<unsigned char>(seq.back());
  const std::string_view params = seq.substr(2, seq.size() - 3);
  KeyCode k = key::kNone;
  if (overlong_) {
    // dropped whole
  } else if (seq == "\x1b[200~" || seq == "\x1b[201~") {
    // Before the table, so that no key from a terminal's description can hide a marker.
    inPaste_ = seq[4] == '0';
    lastWasCr_ = false;  // a CR that ended one paste pairs with no LF of the next
    events_.push_back({inPaste_ ? InputEvent::Kind::kPasteBegin : InputEvent::Kind::kPasteEnd});
  } else if (const KeyCode known = Lookup(seq); known != key::kNone) {
    k = known;
  } else if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
    SgrMouse(params.substr(1), final == 'M');
  } else {
    k = ModifiedCsiKey(params, final);
  }
  // Anything else (focus reports, answers to queries, keys the PC lacks) is consumed unused.
  Reset();
  Emit(k);
}

KeyCode KeyDecoder::ModifiedCsiKey(std::string_view params, unsigned char final) const {
  if (final == '^' || final == '$' || final == '@') {
    // rxvt: Ctrl, Shift and both with a numbered key (Esc [ 5 ^ is Ctrl-PgUp).
    if (!AllDigits(params)) return key::kNone;
    const KeyCode base = Lookup("\x1b[" + std::string(params) + "~");
    return ModifiedKey(base, Modifiers{final != '^', false, final != '$'});
  }
  // xterm: Esc [ 1 ; 5 D (Ctrl-Left), Esc [ 1 ; 2 P (Shift-F1), Esc [ 15 ; 2 ~ (Shift-F5), and
  // by an older setting the modifier alone, Esc [ 5 D.
  int numbers[2] = {0, 0};
  if (final == '~') {
    if (!Numbers(params, numbers, 2)) return key::kNone;
    return ModifiedKey(Lookup("\x1b[" + std::to_string(numbers[0]) + "~"),
                       ModifiersFromParameter(numbers[1]));
  }
  if (Numbers(params, numbers, 2)) {
    if (numbers[0] != 1) return key::kNone;
  } else if (Numbers(params, numbers + 1, 1)) {
  } else {
    return key::kNone;
  }
  return ModifiedKey(Lookup(std::string("\x1bO") + static_cast<char>(final)),
                     ModifiersFromParameter(numbers[1]));
}

void KeyDecoder::FinishSs3() {
  KeyCode k = key::kNone;
  if (!overlong_) {
    k = Lookup(held_);
    const int modifier = Number(std::string_view(held_).substr(2, held_.size() - 3));
    if (k == key::kNone && modifier >= 0)
      k = ModifiedKey(Lookup(std::string("\x1bO") + held_.back()),
                      ModifiersFromParameter(modifier));
  }
  Reset();
  Emit(k);
}

void KeyDecoder::SgrMouse(std::string_view params, bool press) {
  int numbers[3] = {0, 0, 0};
  if (!Numbers(params, numbers, 3)) return;
  MouseEvent(numbers[0], !press, numbers[2], numbers[1]);
}

void KeyDecoder::MouseEvent(int code, bool release, int row, int col) {
  // Motion and the extra buttons 8-11 mean nothing here; neither do reports off the screen,
  // nor anything that looks like a report inside a paste.
  if (inPaste_ || code < 0 || row < 1 || col < 1 || (code & 32) != 0 || (code & 128) != 0) return;
  using Kind = InputEvent::Kind;
  using Button = InputEvent::Button;
  if ((code & 64) != 0) {  // the wheel: up and down give presses only
    if (release || (code & 3) > 1) return;
    events_.push_back(InputEvent::Mouse((code & 3) == 0 ? Kind::kWheelUp : Kind::kWheelDown,
                                        Button::kNone, row, col));
    return;
  }
  static constexpr Button kButtons[] = {Button::kLeft, Button::kMiddle, Button::kRight,
                                        Button::kNone};
  const Button button = kButtons[code & 3];
  if (button == Button::kNone && !release) return;
  events_.push_back(
      InputEvent::Mouse(release ? Kind::kMouseRelease : Kind::kMousePress, button, row, col));
}

void KeyDecoder::Hold(unsigned char byte) {
  if (held_.size() < kMaxSequenceBytes) {
    held_.push_back(static_cast<char>(byte));
  } else {
    overlong_ = true;
  }
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  held_.clear();
  overlong_ = false;
  intermediate_ = false;
  utf8Left_ = 0;
}

void KeyDecoder::BreakOff(unsigned char byte) {
  Reset();
  Ground(byte);
}

void KeyDecoder::Emit(KeyCode key) {
  if (key != key::kNone && !inPaste_) events_.push_back(InputEvent::Key(key));
}

void KeyDecoder::EmitTyped(KeyCode key) {
  if (key != key::kNone)
    events_.push_back(inPaste_ ? InputEvent::Pasted(key) : InputEvent::Key(key));
}

KeyCode KeyDecoder::Lookup(std::string_view sequence) const {
  if (const auto it = Place(added_, sequence); it != added_.end() && it->bytes == sequence)
    return it->key;
  const auto it = Place(kBuiltIn, sequence);
  return it != kBuiltIn.end() && it->bytes == sequence ? it->key : key::kNone;
}

void KeyDecoder::EmitByte(unsigned char byte) {
  if (byte == 0) return;  // Ctrl-Space and Ctrl-@: no character key of the PC
  if (byte == 0x7F) {
    Emit(key::kBackspace);  // terminals send DEL for Backspace
    return;
  }
  Emit(static_cast<KeyCode>(byte));
}

void KeyDecoder::PasteByte(unsigned char byte, bool afterCr) {
  if (byte == '\r' || (byte == '\n' && !afterCr)) {
    lastWasCr_ = byte == '\r';
    EmitTyped(key::kEnter);
  } else if (byte >= 0x20 && byte != 0x7F) {
    EmitTyped(static_cast<KeyCode>(byte));
  }
  // Every other control character is dropped: pasting one must not act like a Ctrl key.
}

void KeyDecoder::EmitCharacter(char32_t c) {
  // Only the PC's own characters 128-255 are typed this way; the pictures it shows for
  // control codes are not, so typing one never acts like a Ctrl key.
  const int code = Cp437FromUnicode(c);
  if (code >= 128) EmitTyped(static_cast<KeyCode>(code));
}

}  // namespace kit
