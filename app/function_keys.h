// F1 (help program) and F5 (command shell), available on every screen: the screen and the
// cursor are saved before a child program runs and put back exactly afterwards.
#pragma once

#include "app/app_state.h"
#include "kit/console.h"

namespace app {

// F1: runs the help program when it is present and trusted (key stays F1); F5: runs the
// shell and turns key into 0; any other key passes unchanged.
void HandleGlobalKey(AppState& state, kit::Console& console, kit::KeyCode& key);

// Runs one command through the interpreter with screen and cursor saved and restored; an
// empty command does nothing.
void RunProgram(AppState& state, kit::Console& console, const kit::Text& command);

// The interactive shell, with its message on the cleared screen; screen and cursor restored.
void RunShell(AppState& state, kit::Console& console);

// Starts the interpreter (empty command: interactive; otherwise "-c command") and waits.
void RunInterpreter(const AppState& state, const kit::Text& command);

}  // namespace app
