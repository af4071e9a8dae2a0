#include "app/enter_field.h"
namespace app {
kit::Text EnterField(AppState&, kit::Console&, const kit::Text& text, int&, kit::KeyCode& key, int,
                     int&, int, int, int) {
  key = kit::key::kEsc;
  return kit::TrimRight(text);
}
int AttrAt(kit::Console& console, int row, int col) { return console.At(row, col).attr; }
}  // namespace app
