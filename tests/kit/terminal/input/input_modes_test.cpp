/*
 * Checks which escape strings switch bracketed paste and mouse reports on and off.
 * WantedInputModes decides what to ask for from the user's choice and the terminal's handling of
 * Esc; InputModesFor turns such a wish and the terminal's abilities into the two strings. The
 * tests check the two steps separately.
 */
#include "kit/terminal/input/input_modes.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(InputModes, PasteWhereTheTerminalHasItMouseWhenWanted) {
  const std::string be = "\x1b[?2004h", bd = "\x1b[?2004l";
  // The off strings undo the on strings in reverse order, and with both modes on the mouse goes
  // off before paste.
  const std::string mouseOn = "\x1b[?1000h\x1b[?1006h", mouseOff = "\x1b[?1006l\x1b[?1000l";
  const WantedModes both{.paste = true, .mouse = true};
  struct {
    const char* name;
    std::string bracketedOn, bracketedOff;
    bool reportsMouse;
    WantedModes wanted;
    std::string on, off;
  } cases[] = {
      {"xterm", be, bd, true, both, be + mouseOn, mouseOff + bd},
      {"xterm, mouse left to the terminal", be, bd, true, {.paste = true}, be, bd},
      {"xterm, neither", be, bd, true, {}, "", ""},
      {"the terminal's own paste strings", "<BE>", "<BD>", true, both, "<BE>" + mouseOn,
       mouseOff + "<BD>"},
      {"a mouse terminal that names no paste strings", "", "", true, both, be + mouseOn,
       mouseOff + bd},
      {"paste strings without a mouse", be, bd, false, both, be, bd},
      {"vt100: nothing", "", "", false, both, "", ""},
      {"half a pair is none", be, "", false, both, "", ""},
  };
  // A terminal that reports the mouse but names no paste strings gets the usual pair be and bd;
  // without mouse reports it gets nothing. An on string without its off string is not used, as the
  // mode could not be ended.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const InputModes modes = InputModesFor(c.bracketedOn, c.bracketedOff, c.reportsMouse, c.wanted);
    EXPECT_EQ(modes.on, c.on);
    EXPECT_EQ(modes.off, c.off);
    // The flag has to agree with what is really sent, not with what was wanted.
    EXPECT_EQ(modes.mouse, modes.on.find(mouseOn) != std::string::npos);
  }
}

// A terminal that holds a lone Esc back (GNU screen) gets neither mode unless the user asks
// for them; --no-mouse turns the mouse off everywhere.
TEST(InputModes, NeitherModeWhereALoneEscIsHeldBackUnlessAsked) {
  struct {
    InputReports reports;
    bool holdsLoneEsc;
    bool paste, mouse;
  } cases[] = {
      {InputReports::kUsual, false, true, true},    {InputReports::kUsual, true, false, false},
      {InputReports::kAll, false, true, true},      {InputReports::kAll, true, true, true},
      {InputReports::kNoMouse, false, true, false}, {InputReports::kNoMouse, true, false, false},
  };
  // kNoMouse still follows the Esc rule for paste: on where Esc comes through, off where it is
  // held back. Only kAll overrides that rule.
  for (const auto& c : cases) {
    // Doubling the first value leaves room for the flag, so each combination has its own trace
    // number.
    SCOPED_TRACE(static_cast<int>(c.reports) * 2 + c.holdsLoneEsc);
    const WantedModes wanted = WantedInputModes(c.reports, c.holdsLoneEsc);
    EXPECT_EQ(wanted.paste, c.paste);
    EXPECT_EQ(wanted.mouse, c.mouse);
  }
}

}  // namespace
}  // namespace kit
