#include "kit/terminal_style.h"

namespace kit {
namespace {

int ForegroundCount(ColorDepth depth) { return depth == ColorDepth::kColor16 ? 16 : 8; }

// Colour number n (background * foreground count + foreground) to pair and back. Where the
// terminal has room (16 colours come with many pairs), every combination has a pair of its
// own: a change to pair 0 costs a full attribute reset in curses. Eight-colour terminals
// often have only 64 pairs, so there pair 0 stands for light grey on black (the PC's normal
// text), and black on black takes the number light grey on black would have had.
int PairOf(ColorDepth depth, int n) { return depth == ColorDepth::kColor16 ? n + 1 : n ^ 7; }
int NumberOf(ColorDepth depth, int pair) {
  return depth == ColorDepth::kColor16 ? pair - 1 : pair ^ 7;
}

}  // namespace

int TerminalColor(int pcColor) {
  // The PC's colour bits are blue-green-red, the terminal's red-green-blue: bits 0 and 2 swap.
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pcColor & 7];
}

int PairCount(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kColor16:
      return 129;
    case ColorDepth::kColor8:
      return 64;
    default:
      return 0;
  }
}

void PairColors(ColorDepth depth, int pair, int& fg, int& bg) {
  const int n = NumberOf(depth, pair);
  const int fgCount = ForegroundCount(depth);
  const int pcFg = n % fgCount;
  fg = TerminalColor(pcFg) + (pcFg & 8);
  bg = TerminalColor(n / fgCount);
}

TerminalStyle StyleFor(std::uint8_t attr, ColorDepth depth) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  TerminalStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColorDepth::kColor16:
      style.pair = PairOf(depth, bg * 16 + fg);
      break;
    case ColorDepth::kColor8:
      style.pair = PairOf(depth, bg * 8 + (fg & 7));
      style.bold = (fg & 8) != 0;
      break;
    case ColorDepth::kMono:
      if (bg != 0) {
        style.reverse = true;
      } else if ((fg & 7) == 0) {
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
