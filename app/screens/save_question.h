// The questions at the end of the run, on the bottom line: save the changes or leave the file
// alone, replace a file that another program changed meanwhile or leave it, and try a failed
// save again or give up.
#pragma once

#include <string>

#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

enum class SaveAnswer { kYes, kNo, kBack };

// Asks "Save these changes to NAME (Y/N)?" on row 25 with a beep and waits for Y or N in
// either case, or a click on the Y or the N of "(Y/N)", or Esc, which goes back to the form
// (each typed key goes to the run's keys first, so F1 and F5 work meanwhile; every other key,
// click and paste is ignored).
SaveAnswer RunSaveQuestion(kit::Console& console, const std::string& fileName, ScreenKeys& keys);

enum class ReplaceAnswer { kBack, kReplace };

// Asks "NAME was changed by another program. Replace it (Y/N)?" the same way: Y replaces it,
// N and Esc go back to the form, so that nothing typed is lost over another program's change.
ReplaceAnswer RunReplaceChangedQuestion(kit::Console& console, const std::string& fileName,
                                        ScreenKeys& keys);

// Asks "Not saved: REASON. Try again (Y/N)?" the same way, the reason cut short with "..."
// where the question would pass the last column; true for Y.
bool RunRetryQuestion(kit::Console& console, const std::string& reason, ScreenKeys& keys);

// Asks "Quit without saving (Y/N)?" the same way; true for Y.
bool RunQuitQuestion(kit::Console& console, ScreenKeys& keys);

// Shows "Creating NAME" on row 25, on the screen at once, while the file is written.
void ShowCreating(kit::Console& console, const std::string& name);

}  // namespace app
