// Ctrl-C on every screen: asks whether to quit without saving.
#pragma once

#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

// Asks "Quit without saving (Y/N)?" on the bottom line. Y ends the run at once, as Ctrl-C
// ends a program on a terminal in its normal mode: nothing is written, the terminal is given
// back, and the status is 130 (SIGINT). N puts back every cell and the cursor; the screen that
// was reading never saw the key, so its field, cursor cell and insert mode, or its bar, are as
// they were.
void AskToQuit(kit::Console& console, ScreenKeys& keys);

}  // namespace app
