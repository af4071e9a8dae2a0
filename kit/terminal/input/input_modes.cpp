#include "kit/terminal/input/input_modes.h"

namespace kit {
namespace {

constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
// Button presses and releases with the wheel (1000), reported as decimal numbers (1006).
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

}  // namespace

InputModes InputModesFor(const std::string& bracketedOn, const std::string& bracketedOff,
                         bool reportsMouse, bool mouse) {
  InputModes modes;
  if (!bracketedOn.empty() && !bracketedOff.empty()) {
    modes.on = bracketedOn;
    modes.off = bracketedOff;
  } else if (reportsMouse) {
    modes.on = kPasteOn;
    modes.off = kPasteOff;
  }
  if (reportsMouse && mouse) {
    modes.on += kMouseOn;
    modes.off = kMouseOff + modes.off;
  }
  return modes;
}

}  // namespace kit
