// The last question of the run, on the bottom line: save the changes or leave the file alone.
#pragma once

#include "app/app_state.h"
#include "app/directory_file.h"
#include "kit/console.h"

namespace app {

// Asks "Save these changes to NAME (Y/N)?" on row 25 with a beep and waits for Y or N in
// either case (F1 and F5 work meanwhile, every other key is ignored); on Y shows
// "Creating NAME" and writes the file. Returns the save's result; ok when the answer was N.
SaveResult RunSaveQuestion(AppState& state, kit::Console& console);

}  // namespace app
