// Ctrl-C on every screen: asks whether to quit without saving.
#pragma once

#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

// Thrown by AskToQuit on Y, from inside whatever key read was waiting, and caught where the
// run edits one file: the screens and questions in between are left as they stand, so the run
// ends (or goes back to the board list) through its usual last steps.
struct QuitWithoutSaving {};

// Asks "Quit without saving (Y/N)?" on the bottom line. Y throws QuitWithoutSaving: nothing is
// written, and the run ends as Ctrl-C ends a program on a terminal in its normal mode (status
// 130). N puts back every cell and the cursor; the screen that was reading never saw the key,
// so its field, cursor cell and insert mode, or its bar, are as they were.
void AskToQuit(kit::Console& console, ScreenKeys& keys);

}  // namespace app
