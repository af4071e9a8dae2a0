#include "app/screens/bottom_prompt.h"

#include "app/screens/enter_field.h"
#include "app/screens/palette.h"

namespace app {
namespace {

constexpr int kBottomRow = 25;
constexpr int kRefusedTone = 4000;  // Hz, as for every refused key
constexpr int kRefusedTicks = 1;

}  // namespace

std::optional<kit::Text> AskOnBottomRow(kit::Console& console, const BottomPrompt& prompt,
                                        ScreenKeys& keys) {
  const kit::CursorState before = console.SaveCursor();
  struct CursorBack {
    kit::Console& console;
    const kit::CursorState& state;
    ~CursorBack() { console.RestoreCursor(state); }
  } cursorBack{console, before};
  console.PutText(kit::Text(kit::kColumns, '\0'), kBottomRow, 1, palette::kBar);
  console.PutText(prompt.label, kBottomRow, 1, palette::kBar);
  const int col = 1 + static_cast<int>(prompt.label.size());
  kit::Text typed(static_cast<size_t>(prompt.width), ' ');
  console.PutText(typed, kBottomRow, col, palette::kBar);
  FieldOptions options;
  options.row = kBottomRow;
  options.col = col;
  options.normalAttr = palette::kBar;
  options.editAttr = palette::kAnswerField;
  for (;;) {
    const FieldResult edit = EnterField(console, typed, options, keys);
    kit::SetFixed(typed, edit.value);
    options.cursorCol = edit.cursorCol;  // the typing goes on where it stopped
    if (edit.key == kit::key::kEsc) return std::nullopt;
    if (edit.key != kit::key::kEnter) continue;
    if (!prompt.accepts || prompt.accepts(edit.value)) return edit.value;
    console.Tone(kRefusedTone, kRefusedTicks);
  }
}

}  // namespace app
