// The terminfo capabilities the terminal layer uses, read once from the entry that setupterm
// loaded. Fixed strings are kept with their padding resolved; parameterised ones are kept as
// templates and expanded with Param. Pure data afterwards, so the renderer can be driven by
// any terminal type's entry, in tests as on the real terminal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/console/key_code.h"

namespace kit {

struct TerminfoCaps {
  // Fixed sequences; empty when the terminal lacks them.
  std::string enterCa, exitCa;        // smcup, rmcup: the alternate screen
  std::string keypadOn, keypadOff;    // smkx, rmkx
  std::string wrapOn, wrapOff;        // smam, rmam
  std::string insertOff;              // rmir
  std::string lineSetEnable;          // enacs
  std::string lineSetOn, lineSetOff;  // smacs, rmacs
  std::string lineSetChars;           // acsc: pairs of (VT100 character, terminal character)
  std::string attrsOff;               // sgr0
  std::string bold, reverse, underline, blink;
  std::string underlineOff;                  // rmul
  std::string defaultColors;                 // op
  std::string cursorHide, cursorNormal;      // civis, cnorm
  std::string clear, clearToEnd, clearLine;  // clear, ed, el
  std::string home, carriageReturn;
  std::string up1, down1, left1, right1;  // cuu1, cud1, cub1, cuf1
  std::string beep;                       // bel
  std::string shapeReset;                 // Se, else Ss with 0
  std::string pasteOn, pasteOff;          // BE, BD: bracketed paste

  // Templates for Param; empty when the terminal lacks them.
  std::string cup, hpa, vpa, cuu, cud, cuf, cub, ech;
  std::string scrollRegion;              // csr
  std::string setaf, setab, setf, setb;  // ANSI colour order, then the older BGR order
  std::string setShape;                  // Ss

  // What the keypad and function keys send in keypad mode, with the keys they stand for; a
  // later sequence that repeats an earlier one wins.
  std::vector<std::pair<std::string, KeyCode>> keys;

  int colors = 0;
  bool autoMargins = false;     // am
  bool eatsNewline = false;     // xenl: the cursor waits at the last column before wrapping
  bool eraseInColor = false;    // bce
  bool moveInStandout = false;  // msgr
  bool hardCopy = false;        // hc
  bool reportsMouse = false;    // kmous: the terminal sends mouse reports
};

// Reads the capabilities of the terminal entry setupterm loaded last (cur_term).
TerminfoCaps LoadTerminfoCaps();

// Expands a parameterised capability with up to two parameters and resolves its padding;
// empty when the template is empty.
std::string Param(const std::string& capability, int a, int b = 0);

}  // namespace kit
