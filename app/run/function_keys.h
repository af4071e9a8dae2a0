// F1 (help program) and F5 (command shell), available on every screen.
#pragma once

#include "app/run/session.h"
#include "kit/console/console.h"

namespace app {

// F1 runs the help program when it is present and approved, and marks help as available (the
// key stays F1); F5 runs the shell and gives key 0; any other key passes unchanged.
kit::KeyCode HandleGlobalKey(Session& session, kit::Console& console, kit::KeyCode key);

}  // namespace app
