// All a screen knows of the run around it: whether the F1 hint shows, and where the keys go
// that the screen does not use itself. The run decides what those keys do; a screen only acts
// on the key it gets back.
#pragma once

#include "kit/console/console.h"

namespace app {

class ScreenKeys {
 public:
  // Whether the screens show their "F1 for help" hint; asked each time a screen draws it.
  virtual bool HelpHint() const = 0;

  // Every key a screen's input step hands back (the key that ended a field, a key the list
  // leaves alone, a key typed at a question) comes here before the screen acts on it. The
  // result is the key the screen then sees: the same key, or kit::key::kNone for a key the
  // run used up, after which the screen carries on where it was (a field: the same field,
  // the cursor where it was). Whatever the run shows meanwhile, it puts back: every cell and
  // the cursor are as before when this returns.
  virtual kit::KeyCode RunFunctionKey(kit::Console& console, kit::KeyCode key) = 0;

 protected:
  ~ScreenKeys() = default;
};

}  // namespace app
