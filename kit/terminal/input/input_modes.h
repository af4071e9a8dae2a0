// The input modes the program turns on while it owns the terminal: bracketed paste, so that
// pasted text is told from typing, and, unless the user leaves the mouse to the terminal, mouse
// reports of the buttons and the wheel in the SGR form (any column, presses told from releases).
#pragma once

#include <string>

namespace kit {

// Which input reports the user asks for.
enum class InputReports {
  kUsual,    // paste and mouse, except where the terminal holds a lone Esc back for them
  kAll,      // paste and mouse wherever the terminal has them (--mouse)
  kNoMouse,  // no mouse; paste as usual (--no-mouse)
};

struct WantedModes {
  bool paste = false;
  bool mouse = false;
};

// The modes to turn on. holdsLoneEsc: the terminal keeps a lone Esc back, sending it only with
// the next key, while either mode is on (GNU screen does: Esc is the form's main key).
WantedModes WantedInputModes(InputReports reports, bool holdsLoneEsc);

struct InputModes {
  std::string on;      // sent when the program takes the terminal
  std::string off;     // sent when it hands the terminal back (to a child, on a stop, at the end)
  bool mouse = false;  // mouse reports are among them
};

// The modes for a terminal: bracketedOn and bracketedOff are its own strings for bracketed
// paste (terminfo BE and BD), empty when it names none; reportsMouse says that it reports the
// mouse (terminfo kmous), which the xterm-like terminals that know bracketed paste all do;
// wanted says which modes the program is to use.
InputModes InputModesFor(const std::string& bracketedOn, const std::string& bracketedOff,
                         bool reportsMouse, const WantedModes& wanted);

}  // namespace kit
