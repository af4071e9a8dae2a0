// Code page 437, the PC character set, as terminal glyphs: Unicode for UTF-8 terminals, and a
// line-drawing piece or an ASCII look-alike for terminals that only show ASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The Unicode code point of a code's PC glyph as a cell shows it (0 and 255 show as a space).
char32_t Cp437Glyph(std::uint8_t code);

// The Unicode character a code stands for in text (the PC's pictures for 1-31 and 127, a
// no-break space for 255, U+0000 for 0), which Cp437FromUnicode maps back.
char32_t Cp437Unicode(std::uint8_t code);

// The code whose PC glyph is the code point c, or -1 when code page 437 has no such glyph.
int Cp437FromUnicode(char32_t c);

// UTF-8 text, such as a file's name, as the codes that show it on the grid: '?' for a character
// the code page lacks, and a byte that starts no UTF-8 character kept as the code it is.
std::string Cp437FromUtf8(std::string_view utf8);

// The pieces of a terminal's line-drawing set that stand in for the PC's line and block glyphs.
enum class LinePiece : std::uint8_t {
  kNone,
  kHorizontal,
  kVertical,
  kUpperLeft,
  kUpperRight,
  kLowerLeft,
  kLowerRight,
  kLeftTee,
  kRightTee,
  kTopTee,
  kBottomTee,
  kCross,
  kBlock,
  kShade,
};

// The line-drawing piece for a code (double lines become single ones), or kNone.
LinePiece Cp437LinePiece(std::uint8_t code);

// A printable ASCII character that looks like the code's glyph (0 and 255 give a space).
char Cp437Ascii(std::uint8_t code);

}  // namespace kit
