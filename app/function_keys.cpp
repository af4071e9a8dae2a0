/*
 * Sets an F5 key to 0 in the caller's variable and passes other keys unchanged.
 */
#include "app/function_keys.h"
namespace app {
void HandleGlobalKey(AppState&, kit::Console&, kit::KeyCode& key) {
  if (key == kit::key::kF5) key = 0;
}
void RunProgram(AppState&, kit::Console&, const kit::Text&) {}
void RunShell(AppState&, kit::Console&) {}
void RunInterpreter(const AppState&, const kit::Text&) {}
}  // namespace app
