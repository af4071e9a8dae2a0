// The first screen: all sixteen fields on one form with labels, help lines and a status bar.
#pragma once

#include "app/document/entry_record.h"
#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

// Draws the form and edits the record's fields until Esc.
void RunEntryEditor(kit::Console& console, EntryRecord& record, ScreenKeys& keys);

}  // namespace app
