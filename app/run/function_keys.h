// F1 (the help program) and F5 (a command shell), available on every screen: the one place
// where the run decides what they do.
#pragma once

#include "app/run/session.h"
#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

class FunctionKeys final : public ScreenKeys {
 public:
  explicit FunctionKeys(Session& session) : session_(session) {}

  // True once the help program has run (the start-up probe as a rule).
  bool HelpHint() const override { return session_.helpAvailable; }

  // F1 runs the help program when it is present and approved (the key stays F1); F5 runs the
  // shell and gives kNone; any other key passes unchanged.
  kit::KeyCode RunFunctionKey(kit::Console& console, kit::KeyCode key) override;

 private:
  Session& session_;
};

// Runs the help program the session holds, with the terminal handed over, and offers help
// from then on.
void RunHelpProgram(Session& session, kit::Console& console);

}  // namespace app
