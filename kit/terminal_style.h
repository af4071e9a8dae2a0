// How a PC cell attribute and the PC cursor shape look on a terminal. Pure mappings, so the
// choices are tested without a terminal; the terminal backend turns them into curses calls.
#pragma once

#include <cstdint>

namespace kit {

// What the terminal can show: no colours, 8 colours (bright foregrounds as bold), or 16.
enum class ColorDepth { kMono, kColor8, kColor16 };

struct TerminalStyle {
  int pair = 0;  // colour pair number, 0 when the depth is kMono
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;
  bool invisible = false;  // draw a blank instead of the glyph
  bool operator==(const TerminalStyle&) const = default;
};

// The terminal's colour number (red-green-blue order) for a PC colour 0-7 (blue-green-red).
int TerminalColor(int pcColor);

// The colour pairs a depth needs (pair 0 included), 0 for kMono. Pair 0 is set to light grey
// on black; pairs 1 to count-1 are set with PairColors.
int PairCount(ColorDepth depth);
// The terminal foreground and background colours of a pair 1 to PairCount-1 (foreground
// 8-15 only at kColor16).
void PairColors(ColorDepth depth, int pair, int& fg, int& bg);

// The look of a PC attribute at the given depth. On kMono the attribute is read the way a
// monochrome PC display reads it: background set is reverse video, bright foreground is
// intensified (bold), foreground 1 is underlined, black on black is invisible.
TerminalStyle StyleFor(std::uint8_t attr, ColorDepth depth);

// The cursor shapes a terminal offers.
enum class CursorShape { kUnderline, kBlock };

// The terminal shape for a PC shape of scan lines start-end in a cell of 8 lines: less than
// half a cell high (the usual 6-7 of overwriting) is an underline, taller (3-7) a block.
CursorShape ShapeFor(int startLine, int endLine);

}  // namespace kit
