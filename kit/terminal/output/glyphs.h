// What the terminal is sent for each code page 437 character: its glyph in the locale's
// codeset where the codeset has it and it takes one column, else the terminal's line-drawing
// piece (from terminfo's acsc) for the line and block characters, else an ASCII look-alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/text/codeset.h"

namespace kit {

struct TerminalGlyph {
  char bytes[4] = {' '};
  std::uint8_t length = 1;
  bool lineSet = false;  // sent in the line-drawing character set
  bool blank = false;    // shows as an empty cell
};

class GlyphTable {
 public:
  // codeset: the locale's character set. lineSetChars: terminfo's acsc, empty when the
  // terminal has no line-drawing set.
  GlyphTable(Codeset& codeset, const std::string& lineSetChars);

  // What the terminal is sent for a code.
  const TerminalGlyph& operator[](std::uint8_t code) const { return glyphs_[code]; }
  // The lowest code that shows the same glyph as code (0 for every blank), so that cells are
  // compared as they look.
  std::uint8_t Id(std::uint8_t code) const { return ids_[code]; }

 private:
  std::array<TerminalGlyph, 256> glyphs_;
  std::array<std::uint8_t, 256> ids_;
};

}  // namespace kit
