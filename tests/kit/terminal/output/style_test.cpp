/*
 * Checks how PC text attributes and cursor line ranges turn into terminal styles and shapes.
 * Colours are tested from the bottom up: first the bare number mapping, then StyleFor against that
 * mapping for each foreground and background pair, then fixed attributes with hand-written
 * results. The second test takes its expected colours from TerminalColor, so it relies on the
 * first to pin that function down.
 */
#include "kit/terminal/output/style.h"

#include <gtest/gtest.h>

#include <set>

namespace kit {
namespace {

TEST(TerminalStyle, PcColourOrderBecomesTerminalOrder) {
  // black, blue, green, cyan, red, magenta, brown, grey -> terminal numbers
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Blue and red trade places as the lowest and highest of three bits, so 1 becomes 4 and 3
  // becomes 6, while 0, 2, 5 and 7 stay.
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(TerminalColor(pc), expected[pc]) << pc;
}

TEST(TerminalStyle, EveryCombinationHasItsOwnColours) {
  for (ColorDepth depth : {ColorDepth::kColor16, ColorDepth::kColor8}) {
    const int fgCount = depth == ColorDepth::kColor16 ? 16 : 8;
    std::set<std::pair<int, int>> looks;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        const TerminalStyle style = StyleFor(static_cast<std::uint8_t>(bg << 4 | fg), depth);
        const int shownFg = fg % fgCount;
        // Bit 3 of the foreground is added back as 8: at 16 colours, 14 gives 3 + 8 = 11. At 8
        // colours shownFg is at most 7, so nothing is added.
        EXPECT_EQ(style.fg, TerminalColor(shownFg) + (shownFg & 8)) << fg << "/" << bg;
        EXPECT_EQ(style.bg, TerminalColor(bg)) << fg << "/" << bg;
        EXPECT_EQ(style.bold, depth == ColorDepth::kColor8 && fg >= 8) << fg << "/" << bg;
        // Adding 16 keeps bold apart from plain colours: at 8 colours, foregrounds 4 and 12 both
        // have fg 1 but enter as 1 and 17.
        looks.insert({style.fg + (style.bold ? 16 : 0), style.bg});
      }
    }
    EXPECT_EQ(static_cast<int>(looks.size()), 8 * 16);
  }
}

TEST(TerminalStyle, AttributesOnEachDepth) {
  struct Case {
    // Bits 0-3 are the foreground, 4-6 the background and 7 blink, so 0x87 is 7 on 0, blinking.
    int attr;
    ColorDepth depth;
    int fg, bg;  // terminal colours, kDefaultColor where there are none
    bool bold, reverse, underline, invisible, blink;
  };
  const Case cases[] = {
      {30, ColorDepth::kColor16, 11, 4, false, false, false, false, false},  // yellow on blue
      {112, ColorDepth::kColor16, 0, 7, false, false, false, false, false},  // black on grey
      {30, ColorDepth::kColor8, 3, 4, true, false, false, false, false},     // brown + bold
      {0x87, ColorDepth::kColor16, 7, 0, false, false, false, false, true},
      {7, ColorDepth::kMono, kDefaultColor, kDefaultColor, false, false, false, false, false},
      {15, ColorDepth::kMono, kDefaultColor, kDefaultColor, true, false, false, false, false},
      {112, ColorDepth::kMono, kDefaultColor, kDefaultColor, false, true, false, false, false},
      {0, ColorDepth::kMono, kDefaultColor, kDefaultColor, false, false, false, true, false},
      {1, ColorDepth::kMono, kDefaultColor, kDefaultColor, false, false, true, false, false},
      {30, ColorDepth::kMono, kDefaultColor, kDefaultColor, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attr << " depth " << static_cast<int>(c.depth));
    const TerminalStyle style = StyleFor(static_cast<std::uint8_t>(c.attr), c.depth);
    EXPECT_EQ(style.fg, c.fg);
    EXPECT_EQ(style.bg, c.bg);
    EXPECT_EQ(style.bold, c.bold);
    EXPECT_EQ(style.reverse, c.reverse);
    EXPECT_EQ(style.underline, c.underline);
    EXPECT_EQ(style.invisible, c.invisible);
    EXPECT_EQ(style.blink, c.blink);
  }
}

TEST(TerminalStyle, CursorShapes) {
  // The shape changes between starts 5 and 3 when the end is 7. Bit 0x20 in the start leaves 6-7
  // an underline, and a start past the end gives a block.
  const struct {
    int start, end;
    CursorShape shape;
  } cases[] = {{6, 7, CursorShape::kUnderline}, {7, 7, CursorShape::kUnderline},
               {5, 7, CursorShape::kUnderline}, {3, 7, CursorShape::kBlock},
               {0, 7, CursorShape::kBlock},     {6 | 0x20, 7, CursorShape::kUnderline},
               {7, 0, CursorShape::kBlock}};
  for (const auto& c : cases)
    EXPECT_EQ(ShapeFor(c.start, c.end), c.shape) << c.start << "-" << c.end;
}

}  // namespace
}  // namespace kit
