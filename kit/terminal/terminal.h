// The backend on a real terminal, rendered from terminfo.
#pragma once

#include <memory>
#include <string>

#include "kit/console/backend.h"

namespace kit {

struct TerminalOptions {
  bool mouse = true;  // report clicks and the wheel; off, the terminal keeps its own selection
};

// Creates the terminal backend on the controlling tty; the terminal is taken lazily on the
// first Present or key read, so programs run before that see a normal terminal. Returns null
// with a message in error when stdin/stdout is not a terminal or TERM is unknown.
std::unique_ptr<Backend> MakeTerminalBackend(std::string& error,
                                             const TerminalOptions& options = {});

}  // namespace kit
