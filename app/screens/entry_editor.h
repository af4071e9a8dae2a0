// The first screen: all sixteen fields on one form with labels, help lines and a status bar.
#pragma once

#include "app/document/entry_record.h"
#include "app/run/session.h"
#include "kit/console/console.h"

namespace app {

// Draws the form and edits the record's fields until Esc.
void RunEntryEditor(Session& session, kit::Console& console, EntryRecord& record);

}  // namespace app
