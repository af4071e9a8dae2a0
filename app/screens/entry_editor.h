// The first screen: all sixteen fields on one form with labels, help lines and a status bar.
#pragma once

#include <string>

#include "app/document/document.h"
#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

// The file whose record the form edits, as the title row names it.
struct EditedFile {
  std::string name;
  enum class State { kExisting, kNew, kReadOnly } state = State::kExisting;
};

// Draws the form, the file's name on its title row, and edits the record's fields until Esc.
void RunEntryEditor(kit::Console& console, EntryRecord& record, const EditedFile& file,
                    ScreenKeys& keys);

}  // namespace app
