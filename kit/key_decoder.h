// Turns the bytes a terminal sends for key presses into KeyCodes. A pure push parser: bytes go
// in as they arrive, decoded keys come out; the caller tells it when the short wait for the
// rest of an escape sequence has run out (which is how a lone Esc is told from a sequence).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "kit/key_code.h"

namespace kit {

// How long to wait for the rest of an escape sequence before taking what came as keys.
inline constexpr int kEscapeWaitMs = 25;
// The shorter wait after an Esc that ended what the terminal sent: a terminal sends a key's
// sequence in one go, so an Esc with nothing behind it is almost always the Esc key.
inline constexpr int kLoneEscapeWaitMs = 10;

class KeyDecoder {
 public:
  // utf8: bytes 128-255 form UTF-8 characters; otherwise each is one ISO 8859-1 character.
  explicit KeyDecoder(bool utf8);

  // Adds or replaces the key that an escape sequence (starting with Esc) stands for.
  void AddSequence(std::string_view bytes, KeyCode key);
  // Feeds one byte from the terminal.
  void Push(unsigned char byte);
  // The wait for more bytes ran out: held bytes become keys (a lone Esc is 27).
  void Timeout();
  // True when bytes are held that may still become part of a longer sequence.
  bool Pending() const { return !held_.empty(); }
  // How long to wait for more bytes before calling Timeout, given that the bytes pushed so far
  // were all the terminal had sent: short for an Esc alone, the full wait for anything longer.
  int WaitMs() const {
    return held_.size() == 1 && held_[0] == '\x1b' ? kLoneEscapeWaitMs : kEscapeWaitMs;
  }
  // True when a decoded key is ready.
  bool HasKey() const { return !keys_.empty(); }
  // Takes the oldest decoded key; HasKey() must be true.
  KeyCode TakeKey();
  // Forgets held bytes and decoded keys.
  void Clear();

 private:
  void Resolve(bool timedOut);
  // Decodes the held bytes that start with Esc; returns false to keep waiting.
  bool ResolveEscape(bool timedOut);
  bool ResolveUtf8(bool timedOut);
  void EmitByte(unsigned char byte);
  void EmitCharacter(char32_t c);

  bool utf8_;
  std::map<std::string, KeyCode, std::less<>> sequences_;
  std::string held_;
  std::deque<KeyCode> keys_;
};

}  // namespace kit
