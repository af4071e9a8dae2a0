// The input modes the program turns on while it owns the terminal: bracketed paste, so that
// pasted text is told from typing, and, unless the user leaves the mouse to the terminal, mouse
// reports of the buttons and the wheel in the SGR form (any column, presses told from releases).
#pragma once

#include <string>

namespace kit {

struct InputModes {
  std::string on;   // sent when the program takes the terminal
  std::string off;  // sent when it hands the terminal back (to a child, on a stop, at the end)
};

// The modes for a terminal: bracketedOn and bracketedOff are its own strings for bracketed
// paste (terminfo BE and BD), empty when it names none; reportsMouse says that it reports the
// mouse (terminfo kmous), which the xterm-like terminals that know bracketed paste all do;
// mouse says that the user wants the reports.
InputModes InputModesFor(const std::string& bracketedOn, const std::string& bracketedOff,
                         bool reportsMouse, bool mouse);

}  // namespace kit
