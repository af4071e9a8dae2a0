// Turns the bytes a terminal sends into InputEvents: key presses as KeyCodes, bracketed-paste
// markers and mouse reports. A push parser: bytes go in one at a time as they arrive and the
// parse state is kept between them, so each byte costs the same whatever came before; the
// caller says when the short wait for the rest of an escape sequence has run out (which is how
// a lone Esc is told from a sequence). Escape sequences that are no key are consumed whole
// and never typed (strings too: OSC, DCS, APC, PM and SOS); one longer than kMaxSequenceBytes
// is consumed to its end and dropped. Between the markers of a bracketed paste only text comes
// out, as pasted keys: characters as typing gives them and each line break (CR, LF or CR LF) as
// Enter; control characters, escape sequences with their Esc, and mouse reports are dropped,
// so nothing pasted can act as a function key, a cursor key, Esc or a click. A paste whose end
// marker never comes ends after kPasteIdleMs without a byte, so the keys act again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/input_event.h"
#include "kit/console/key_code.h"
#include "kit/text/codeset.h"

namespace kit {

// How long to wait for the rest of an escape sequence before taking what came as keys.
inline constexpr int kEscapeWaitMs = 25;
// The shorter wait after an Esc that ended what the terminal sent: a terminal sends a key's
// sequence in one go, so an Esc with nothing behind it is almost always the Esc key. A slow
// link may ask for longer (ESCDELAY).
inline constexpr int kLoneEscapeWaitMs = 10;
// The longest wait ESCDELAY may ask for.
inline constexpr int kMaxEscapeDelayMs = 10000;
// The longest control sequence kept for decoding; keys and mouse reports are far shorter.
inline constexpr std::size_t kMaxSequenceBytes = 32;
// How long a paste may go without a byte before it counts as ended: a terminal sends a paste
// in one go, so a pause this long means its end marker was lost (or never meant to come).
inline constexpr int kPasteIdleMs = 1000;

// The lone-Esc wait that the value of ESCDELAY (milliseconds, as curses reads it) asks for:
// kLoneEscapeWaitMs when it is unset or not a number from 0 to kMaxEscapeDelayMs.
int LoneEscapeWaitFrom(const char* escDelay);

class KeyDecoder {
 public:
  // codeset: the locale's character set, which bytes 128-255 form characters in (UTF-8 is
  // decoded here, any other through iconv).
  explicit KeyDecoder(std::string_view codeset, int loneEscapeWaitMs = kLoneEscapeWaitMs);

  // Adds or replaces the key that an escape sequence (starting with Esc) stands for.
  void AddSequence(std::string_view bytes, KeyCode key);
  // Feeds one byte from the terminal.
  void Add(unsigned char byte);
  // The wait of WaitMs ran out with no byte. When bytes are held they are decoded as complete
  // (Esc alone is 27, Esc with '[', 'O', 'P', ']', '_', '^' or 'X' an Alt key) or dropped, and
  // afterwards nothing is held; otherwise a paste still open ends.
  void Timeout();
  // True when bytes are held that may still become part of a longer sequence.
  bool Pending() const { return state_ != State::kGround; }
  // How long to wait for more bytes before calling Timeout, given that the bytes added so far
  // were all the terminal had sent: short for an Esc alone, the full wait for anything longer,
  // kPasteIdleMs inside a paste with nothing held, and -1 (no limit) when nothing waits on time.
  int WaitMs() const {
    if (Pending()) return state_ == State::kEscape ? loneEscapeWaitMs_ : sequenceWaitMs_;
    return inPaste_ ? kPasteIdleMs : -1;
  }
  // True when a decoded event is ready.
  bool HasEvent() const { return !events_.empty(); }
  // Takes the oldest decoded event; HasEvent() must be true.
  InputEvent TakeEvent();
  // Forgets held bytes and decoded events.
  void Clear();
  // How many bytes of a sequence are held now (never more than kMaxSequenceBytes).
  std::size_t HeldBytes() const { return held_.size(); }

 private:
  enum class State : std::uint8_t {
    kGround,
    kUtf8,           // a UTF-8 lead byte came; continuation bytes follow
    kCodeset,        // the start of a character of another codeset (held)
    kEscape,         // Esc
    kCsi,            // Esc [ and parameters or intermediates
    kLinuxFunction,  // Esc [ [ : one letter follows
    kSs3,            // Esc O and parameters
    kX10Mouse,       // Esc [ M : three raw bytes follow
    kString,         // OSC, DCS, APC, PM or SOS body, up to BEL (OSC only) or ST
    kStringEscape,   // Esc inside a string: a backslash ends it
  };

  void Ground(unsigned char byte);
  void Escape(unsigned char byte);
  void Csi(unsigned char byte);
  void LinuxFunction(unsigned char byte);
  void Ss3(unsigned char byte);
  void Utf8(unsigned char byte);
  void CodesetByte(unsigned char byte);
  void String(unsigned char byte);
  void X10Mouse(unsigned char byte);
  void FinishCsi();
  // The key an xterm or rxvt report of a modified key stands for, or key::kNone.
  KeyCode ModifiedCsiKey(std::string_view params, unsigned char final) const;
  void FinishSs3();
  // Decodes a complete SGR mouse report (Esc [ < b ; x ; y M or m).
  void SgrMouse(std::string_view params, bool press);
  void MouseEvent(int code, bool release, int row, int col);
  // Keeps the byte of the sequence being read, unless the sequence has grown too long.
  void Hold(unsigned char byte);
  // Ends the sequence being read and goes back to plain typing.
  void Reset();
  // Drops the sequence being read, cut short or ill-formed, and decodes the byte on its own.
  void BreakOff(unsigned char byte);
  // A key from an escape sequence: none comes out inside a paste.
  void Emit(KeyCode key);
  // A character key, marked as pasted inside a paste.
  void EmitTyped(KeyCode key);
  // An ASCII byte outside any sequence, typed.
  void EmitByte(unsigned char byte);
  // An ASCII byte outside any sequence inside a paste; afterCr: the byte before it was a CR.
  void PasteByte(unsigned char byte, bool afterCr);
  void EmitCharacter(char32_t c);
  KeyCode Lookup(std::string_view sequence) const;

  // A sequence from the terminal's description; it wins over a built-in form of the same bytes.
  struct AddedSequence {
    std::string bytes;
    KeyCode key;
  };

  Codeset codeset_;  // converts only when it is not UTF-8
  int loneEscapeWaitMs_;
  int sequenceWaitMs_;                // never shorter than the lone-Esc wait
  std::vector<AddedSequence> added_;  // sorted by bytes
  State state_ = State::kGround;
  std::string held_;           // the sequence being read, from its Esc; capped
  bool overlong_ = false;      // the sequence outgrew the cap or broke the form: dropped at its end
  bool intermediate_ = false;  // a control sequence's intermediate byte came
  bool stringIsOsc_ = false;
  bool stringBegun_ = false;  // a byte came after the Esc and letter that began the string
  int utf8Left_ = 0;          // continuation bytes still to come
  char32_t utf8Code_ = 0;
  unsigned char utf8Low_ = 0x80;  // the range the next continuation byte must lie in
  unsigned char utf8High_ = 0xBF;
  bool inPaste_ = false;
  bool lastWasCr_ = false;  // the last byte outside a sequence was a CR (CR LF is one break)
  std::deque<InputEvent> events_;
};

}  // namespace kit
