// A thin loop around the key handler: draw the field, read an event, apply it.
#include "kit/widgets/edit_line.h"

#include <algorithm>

#include "kit/widgets/line_editor.h"

namespace kit {
namespace {

// Scan lines of the cursor in 8-line cells: a block from line 3 in insert mode, an underline
// otherwise.
constexpr int kInsertStart = 3;
constexpr int kOverwriteStart = 6;
constexpr int kCursorEnd = 7;
constexpr int kTallCursor = 4;  // a cursor at least this many lines tall means insert mode

// Cells of the field that lie on the screen (a field may run past the bottom right corner).
int VisibleCells(int row, int col, int width) {
  int n = 0;
  while (n < width && Screen::Index(row, col + n) >= 0) ++n;
  return n;
}

void Draw(Console& console, const LineEditor& e, const EditLineOptions& o, std::uint8_t attr) {
  for (int i = 0; i < e.visible; ++i)
    console.At(o.row, o.col + i) = Cell{static_cast<std::uint8_t>(e.chars[i]), attr};
}

// What a paste may do in a field: type a character or end the line.
bool PasteTypes(KeyCode key) { return key == key::kEnter || (key >= 32 && key <= 255); }

// Applies one input event; the mouse event that ends the edit is kept in ending.
EditStep HandleEvent(LineEditor& editor, const EditLineOptions& o, const InputEvent& e,
                     std::optional<InputEvent>& ending) {
  if (e.kind == InputEvent::Kind::kKey) {
    if (e.pasted && !PasteTypes(e.key)) return EditStep::kContinue;
    return HandleKey(editor, e.key);
  }
  if (e.IsClick() && e.row == o.row && e.col >= o.col && e.col < o.col + editor.visible) {
    editor.cursor = CellForClick(editor.chars, e.col - o.col);
    return EditStep::kContinue;
  }
  const bool pressOrWheel = e.kind == InputEvent::Kind::kMousePress ||
                            e.kind == InputEvent::Kind::kWheelUp ||
                            e.kind == InputEvent::Kind::kWheelDown;
  if (!pressOrWheel || !o.mouseEnds || !o.mouseEnds(e)) return EditStep::kContinue;
  ending = e;
  editor.ending = key::kNone;
  return EditStep::kEnd;
}

}  // namespace

EditLineResult EditLine(Console& console, Text& text, const EditLineOptions& o) {
  const CursorState entry = console.SaveCursor();
  if (text.empty()) return {};
  const int width = static_cast<int>(text.size());
  const bool insert = entry.endLine - (entry.startLine & ~kCursorHideBit) >= kTallCursor;
  LineEditor editor(text, VisibleCells(o.row, o.col, width), o.cursorCol - o.col, insert,
                    o.capitals);
  std::optional<InputEvent> mouse;
  do {
    Draw(console, editor, o, o.editAttr);
    const int hidden = console.SaveCursor().startLine & kCursorHideBit;
    console.SetCursorShape((editor.insert ? kInsertStart : kOverwriteStart) | hidden, kCursorEnd);
    console.SetCursorPosition(o.row, o.col + editor.cursor);
  } while (HandleEvent(editor, o, console.ReadEvent(), mouse) == EditStep::kContinue);

  Draw(console, editor, o, o.normalAttr);
  console.SetCursorShape(entry.startLine, entry.endLine);
  text = editor.chars;
  return {editor.ending, editor.Length(), o.col + editor.cursor, mouse};
}

}  // namespace kit
