// The backend on a real terminal, rendered from terminfo.
#pragma once

#include <memory>
#include <string>

#include "kit/console/backend.h"
#include "kit/terminal/input/input_modes.h"

namespace kit {

struct TerminalOptions {
  // Bracketed paste and mouse reports (without the mouse the terminal keeps its own selection).
  // As usual, neither is used in GNU screen, which holds a lone Esc back while they are on.
  InputReports reports = InputReports::kUsual;
};

// Creates the terminal backend on the controlling tty; the terminal is taken lazily on the
// first Present or key read, so programs run before that see a normal terminal. Returns null
// with a message in error when stdin/stdout is not a terminal or TERM is unknown. Reads TERM,
// NO_COLOR, STY (set in GNU screen's windows), ESCDELAY and the locale's character type.
std::unique_ptr<Backend> MakeTerminalBackend(std::string& error,
                                             const TerminalOptions& options = {});

}  // namespace kit
