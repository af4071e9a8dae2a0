#include "kit/terminal/input/input_modes.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(InputModes, PasteWhereTheTerminalHasItMouseWhenWanted) {
  const std::string be = "\x1b[?2004h", bd = "\x1b[?2004l";
  const std::string mouseOn = "\x1b[?1000h\x1b[?1006h", mouseOff = "\x1b[?1006l\x1b[?1000l";
  struct {
    const char* name;
    std::string bracketedOn, bracketedOff;
    bool reportsMouse, mouse;
    std::string on, off;
  } cases[] = {
      {"xterm", be, bd, true, true, be + mouseOn, mouseOff + bd},
      {"xterm, mouse left to the terminal", be, bd, true, false, be, bd},
      {"the terminal's own paste strings", "<BE>", "<BD>", true, true, "<BE>" + mouseOn,
       mouseOff + "<BD>"},
      {"a mouse terminal that names no paste strings", "", "", true, true, be + mouseOn,
       mouseOff + bd},
      {"paste strings without a mouse", be, bd, false, true, be, bd},
      {"vt100: nothing", "", "", false, true, "", ""},
      {"half a pair is none", be, "", false, true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const InputModes modes = InputModesFor(c.bracketedOn, c.bracketedOff, c.reportsMouse, c.mouse);
    EXPECT_EQ(modes.on, c.on);
    EXPECT_EQ(modes.off, c.off);
  }
}

}  // namespace
}  // namespace kit
