#include "app/run/function_keys.h"

#include "app/help/help_trust.h"
#include "app/system/child_programs.h"

namespace app {

kit::KeyCode HandleGlobalKey(Session& session, kit::Console& console, kit::KeyCode key) {
  if (key == kit::key::kF1) {
    if (HoldApprovedHelpProgram(session)) {
      RunHelpProgram(session, console);
      session.helpAvailable = true;
    }
  } else if (key == kit::key::kF5) {
    RunShell(session, console);
    return kit::key::kNone;
  }
  return key;
}

}  // namespace app
