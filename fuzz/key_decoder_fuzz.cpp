// Feeds arbitrary bytes to the key decoder, with mouse reports and paste markers put in between
// them, and checks: the decoder never holds more than one capped sequence, every key is a key
// code, the wait always ends what is held, a pause ends every paste, the reports give no key
// (the keys are exactly those of the same bytes without them), and inside a paste only text
// comes out (characters and Enter, never another key or a mouse report).
//
// Input: byte 0 chooses the locale (bit 0: UTF-8). Then segments, each led by a byte whose low
// two bits say what follows: 0 raw bytes (the next byte gives the count, up to 255), 1 an X10
// mouse report (three bytes), 2 an SGR mouse report (three bytes and a press/release bit),
// 3 a paste marker (bit 2: begin or end), or with bit 3 a pause long enough to end a paste.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/terminal/input/key_decoder.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

struct Run {
  explicit Run(bool utf8) : decoder(utf8 ? "UTF-8" : "ISO-8859-1") {}

  void Add(const std::string& bytes) {
    for (char b : bytes) {
      decoder.Add(static_cast<unsigned char>(b));
      Require(decoder.HeldBytes() <= kit::kMaxSequenceBytes);
      Collect();
    }
  }
  // The short wait for the rest of a sequence ran out.
  void Timeout() {
    if (decoder.Pending()) decoder.Timeout();
    Require(!decoder.Pending() && decoder.HeldBytes() == 0);
    Collect();
  }
  // No byte came for as long as the decoder waits: nothing is held and no paste is open.
  void Pause() {
    for (int waits = 0; decoder.WaitMs() >= 0; ++waits) {
      Require(waits < 2);
      decoder.Timeout();
      Collect();
    }
    Require(!decoder.Pending() && !inPaste);
  }
  void Collect() {
    using Kind = kit::InputEvent::Kind;
    while (decoder.HasEvent()) {
      const kit::InputEvent e = decoder.TakeEvent();
      if (e.kind == Kind::kKey) {
        // A character 1-255 or a negated scan code of the PC keyboard.
        Require(e.key != 0 && e.key <= 255 && e.key >= kit::key::kAltDel);
        Require(e.pasted == inPaste);
        if (e.pasted) Require(e.key == kit::key::kEnter || (e.key >= 32 && e.key != 127));
        keys.push_back(e.key);
      } else if (e.kind == Kind::kPasteBegin || e.kind == Kind::kPasteEnd) {
        inPaste = e.kind == Kind::kPasteBegin;
      } else {
        Require(!inPaste);
        ++reports;
      }
    }
  }

  kit::KeyDecoder decoder;
  std::vector<kit::KeyCode> keys;
  size_t reports = 0;
  bool inPaste = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  Run plain(utf8);        // the bytes alone
  Run withReports(utf8);  // the same with mouse reports in between
  Run withPastes(utf8);   // the same with reports and paste markers in between
  size_t reports = 0;
  size_t i = 1;
  auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    const std::uint8_t lead = next();
    std::string extra;
    switch (lead & 3) {
      case 0: {
        const size_t count = next();
        const std::string bytes(reinterpret_cast<const char*>(data) + i, std::min(count, size - i));
        i += bytes.size();
        plain.Add(bytes);
        withReports.Add(bytes);
        withPastes.Add(bytes);
        continue;
      }
      case 1:
        extra = "\x1b[M";
        for (int k = 0; k < 3; ++k) extra += static_cast<char>(next());
        break;
      case 2: {
        const int b = next(), x = next(), y = next();
        extra = "\x1b[<" + std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y) +
                ((lead & 4) != 0 ? "M" : "m");
        break;
      }
      default:
        if ((lead & 8) != 0) {
          plain.Pause();
          withReports.Pause();
          withPastes.Pause();
          continue;
        }
        extra = (lead & 4) != 0 ? "\x1b[200~" : "\x1b[201~";
        break;
    }
    // A terminal sends a report or marker between keys, never inside one: the wait has ended
    // whatever came before.
    plain.Timeout();
    withReports.Timeout();
    withPastes.Timeout();
    if ((lead & 3) != 3) {
      withReports.Add(extra);
      Require(!withReports.decoder.Pending());
      ++reports;
    }
    withPastes.Add(extra);
    Require(!withPastes.decoder.Pending());
  }
  plain.Timeout();
  withReports.Timeout();
  withPastes.Timeout();
  Require(plain.keys == withReports.keys);
  Require(withReports.reports <= plain.reports + reports);
  return 0;
}
