#include "kit/terminal/input/input_modes.h"

namespace kit {
namespace {

constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
// Button presses and releases with the wheel (1000), reported as decimal numbers (1006).
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

}  // namespace

WantedModes WantedInputModes(InputReports reports, bool holdsLoneEsc) {
  const bool usual = !holdsLoneEsc || reports == InputReports::kAll;
  return {.paste = usual, .mouse = usual && reports != InputReports::kNoMouse};
}

InputModes InputModesFor(const std::string& bracketedOn, const std::string& bracketedOff,
                         bool reportsMouse, const WantedModes& wanted) {
  InputModes modes;
  if (wanted.paste) {
    if (!bracketedOn.empty() && !bracketedOff.empty()) {
      modes.on = bracketedOn;
      modes.off = bracketedOff;
    } else if (reportsMouse) {
      modes.on = kPasteOn;
      modes.off = kPasteOff;
    }
  }
  if (reportsMouse && wanted.mouse) {
    modes.on += kMouseOn;
    modes.off = kMouseOff + modes.off;
    modes.mouse = true;
  }
  return modes;
}

}  // namespace kit
