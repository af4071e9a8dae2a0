#include "app/entry_editor.h"
namespace app {
void RunEntryEditor(AppState&, kit::Console&) {}
}  // namespace app
