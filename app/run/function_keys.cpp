/*
 * Runs the child program behind F1 or F5 and returns the key the calling screen goes on with. Once
 * RunHelpProgram has run, helpAvailable stays set for HelpHint.
 */
#include "app/run/function_keys.h"

#include "app/help/help_trust.h"
#include "app/system/child_programs.h"

namespace app {

kit::KeyCode FunctionKeys::RunFunctionKey(kit::Console& console, kit::KeyCode key) {
  if (key == kit::key::kF1) {
    // Asked at each press; helpAvailable is not consulted here.
    if (HoldApprovedHelpProgram(session_.helpProgram, session_.environment))
      RunHelpProgram(session_, console);
  } else if (key == kit::key::kF5) {
    RunShell(session_.environment, console);
    return kit::key::kNone;
  }
  return key;
}

void RunHelpProgram(Session& session, kit::Console& console) {
  console.HandOver([&] {
    RunProgramFile(session.environment, session.helpProgram.fd(), kShownHelpProgramName);
  });
  session.helpAvailable = true;
}

}  // namespace app
