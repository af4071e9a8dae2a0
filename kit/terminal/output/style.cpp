/*
 * Stateless mappings from PC attribute bytes and cursor scan lines to a terminal look; the colour
 * depth decides whether the bits become colours or attributes.
 */
#include "kit/terminal/output/style.h"

namespace kit {

int TerminalColor(int pcColor) {
  // The PC's colour bits are blue-green-red, the terminal's red-green-blue: bits 0 and 2 swap.
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The mask drops the intensity bit, keeping 8-15 inside the table; StyleFor handles that bit
  // itself.
  return kMap[pcColor & 7];
}

TerminalStyle StyleFor(std::uint8_t attr, ColorDepth depth) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  TerminalStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColorDepth::kColor16:
      // For 0x1E, foreground 14 maps 6 to 3 and adds 8, giving 11; background 1 becomes 4.
      style.fg = TerminalColor(fg) + (fg & 8);
      style.bg = TerminalColor(bg);
      break;
    case ColorDepth::kColor8:
      style.fg = TerminalColor(fg);
      style.bg = TerminalColor(bg);
      style.bold = (fg & 8) != 0;
      break;
    case ColorDepth::kMono:
      if (bg != 0) {
        style.reverse = true;
      } else if ((fg & 7) == 0) {
        // Bright black (0x08) lands here too, so bold stays off below.
        style.invisible = true;
      } else if ((fg & 7) == 1) {
        style.underline = true;
      }
      style.bold = (fg & 8) != 0 && !style.invisible;
      break;
  }
  return style;
}

CursorShape ShapeFor(int startLine, int endLine) {
  const int start = startLine & 0x1F;
  if (start > endLine) return CursorShape::kBlock;  // the PC splits it; a block is closest
  return (endLine - start + 1) * 2 < 8 ? CursorShape::kUnderline : CursorShape::kBlock;
}

}  // namespace kit
