// How a PC cell attribute and the PC cursor shape look on a terminal. Pure mappings, so the
// choices are tested without a terminal; the terminal renderer turns them into sequences.
#pragma once

#include <cstdint>

namespace kit {

// What the terminal can show: no colours, 8 colours (bright foregrounds as bold), or 16.
enum class ColorDepth { kMono, kColor8, kColor16 };

// The terminal's own default colour, used where the depth has no colours.
inline constexpr int kDefaultColor = -1;

struct TerminalStyle {
  int fg = kDefaultColor;  // terminal colour 0-15 (ANSI order), or kDefaultColor
  int bg = kDefaultColor;  // terminal colour 0-7, or kDefaultColor
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;
  bool invisible = false;  // draw a blank instead of the glyph
  bool operator==(const TerminalStyle&) const = default;
};

// The terminal's colour number (red-green-blue order) for a PC colour 0-7 (blue-green-red);
// the mapping is its own inverse.
int TerminalColor(int pcColor);

// The look of a PC attribute at the given depth. Colours: foreground 8-15 only at kColor16,
// at kColor8 a bright foreground is the plain colour in bold. On kMono the attribute is read
// the way a monochrome PC display reads it: background set is reverse video, bright
// foreground is intensified (bold), foreground 1 is underlined, black on black is invisible.
TerminalStyle StyleFor(std::uint8_t attr, ColorDepth depth);

// The cursor shapes a terminal offers.
enum class CursorShape { kUnderline, kBlock };

// The terminal shape for a PC shape of scan lines start-end in a cell of 8 lines: less than
// half a cell high (the usual 6-7 of overwriting) is an underline, taller (3-7) a block.
CursorShape ShapeFor(int startLine, int endLine);

}  // namespace kit
