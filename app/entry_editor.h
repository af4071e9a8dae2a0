// The first screen: all sixteen fields on one form with labels, help lines and a status bar.
#pragma once

#include "app/app_state.h"
#include "kit/console.h"

namespace app {

// Draws the form and edits the fields until Esc; edits are stored in state.record.
void RunEntryEditor(AppState& state, kit::Console& console);

}  // namespace app
