// Keys that leave the field through an edge (Backspace and Left at the first cell, Right at the
// last, a character typed into the last cell) end the edit, so the caller can move on. EditLine
// is a thin loop around the key handler: draw the field, read an event, apply it.
#include "kit/widgets/line_editor.h"

#include <algorithm>

namespace kit {
namespace {

// Position of the last cell that is not a space (1-based), or 0 when there is none.
int TextLength(const Text& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == Text::npos ? 0 : static_cast<int>(last) + 1;
}

int Last(const LineEditor& e) { return static_cast<int>(e.chars.size()) - 1; }

// Cells that lie off the screen never hold anything but spaces.
void ClearHidden(LineEditor& e) {
  for (size_t i = static_cast<size_t>(e.visible); i < e.chars.size(); ++i) e.chars[i] = ' ';
}

EditStep End(LineEditor& e, KeyCode key) {
  e.ending = key;
  return EditStep::kEnd;
}

// Cells right of the cursor move one place left; the last becomes a space.
void PullLeft(LineEditor& e) {
  e.chars.erase(static_cast<size_t>(e.cursor), 1);
  e.chars.push_back(' ');
}

EditStep Backspace(LineEditor& e) {
  if (e.cursor == 0) return End(e, key::kBackspace);
  --e.cursor;
  PullLeft(e);
  return EditStep::kContinue;
}

EditStep Left(LineEditor& e) {
  if (e.cursor == 0) return End(e, key::kLeft);
  --e.cursor;
  return EditStep::kContinue;
}

EditStep Right(LineEditor& e) {
  if (e.cursor == Last(e)) return End(e, key::kRight);
  ++e.cursor;
  return EditStep::kContinue;
}

// Just behind the text, or on the last cell when the text fills the field.
EditStep EndKey(LineEditor& e) {
  const int length = e.Length();
  e.cursor = std::min(length, Last(e));
  return EditStep::kContinue;
}

EditStep Type(LineEditor& e, unsigned char ch) {
  if (e.capitals) ch = UpperAscii(ch);
  if (e.insert) {
    e.chars.insert(static_cast<size_t>(e.cursor), 1, ' ');
    e.chars.pop_back();
  }
  e.chars[static_cast<size_t>(e.cursor)] = static_cast<char>(ch);
  ClearHidden(e);
  if (e.cursor == Last(e)) return End(e, ch);
  ++e.cursor;
  return EditStep::kContinue;
}

// Scan lines of the cursor in 8-line cells: a block from line 3 in insert mode, an underline
// otherwise.
constexpr int kInsertStart = 3;
constexpr int kOverwriteStart = 6;
constexpr int kCursorEnd = 7;

// Cells of the field that lie on the screen (a field may run past the bottom right corner).
int VisibleCells(int row, int col, int width) {
  int n = 0;
  while (n < width && Screen::Index(row, col + n) >= 0) ++n;
  return n;
}

void Draw(Console& console, const LineEditor& e, const EditLineOptions& o, std::uint8_t attr) {
  for (int i = 0; i < e.visible; ++i)
    console.At(o.row, o.col + i) =
        Cell{static_cast<std::uint8_t>(e.chars[static_cast<size_t>(i)]), attr};
}

// What a paste may do in a field: type a character or end the line.
bool PasteTypes(KeyCode key) { return key == key::kEnter || (key >= 32 && key <= 255); }

// What of a paste is being dropped: the rest of a pasted line, and then the rest of the paste.
struct PasteDrop {
  bool line = false;
  bool paste = false;
  bool told = false;  // pasteDropped has run
};

// Applies one input event; the mouse event that ends the edit is kept in ending. While
// dropping.line, pasted keys are dropped up to and with the next pasted line break; then,
// while dropping.paste, every pasted key.
EditStep HandleEvent(LineEditor& editor, const EditLineOptions& o, const InputEvent& e,
                     std::optional<InputEvent>& ending, PasteDrop& dropping) {
  const bool pastedKey = e.kind == InputEvent::Kind::kKey && e.pasted;
  if (dropping.line) {
    dropping.line = pastedKey;
    if (dropping.line) {
      dropping.line = e.key != key::kEnter;
      return EditStep::kContinue;
    }
  }
  if (dropping.paste) {
    dropping.paste = pastedKey;
    if (dropping.paste) {
      if (!dropping.told && o.pasteDropped) o.pasteDropped();
      dropping.told = true;
      return EditStep::kContinue;
    }
  }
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

LineEditor::LineEditor(const Text& text, int visibleCells, int cursorCell, bool insertMode,
                       bool upper)
    : chars(text),
      visible(std::clamp(visibleCells, 0, static_cast<int>(text.size()))),
      cursor(std::clamp(cursorCell, 0, std::max(static_cast<int>(text.size()) - 1, 0))),
      insert(insertMode),
      capitals(upper) {
  if (capitals)
    for (char& c : chars) c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
  ClearHidden(*this);
}

int LineEditor::Length() const { return TextLength(chars); }

int CellForClick(const Text& text, int cell) {
  return std::clamp(std::min(cell, TextLength(text)), 0,
                    std::max(static_cast<int>(text.size()) - 1, 0));
}

EditStep HandleKey(LineEditor& e, KeyCode key) {
  switch (key) {
    case key::kBackspace:
      return Backspace(e);
    case key::kTab:
    case key::kEnter:
    case key::kEsc:
      return End(e, key);
    case key::kLeft:
      return Left(e);
    case key::kRight:
      return Right(e);
    case key::kDel:
      PullLeft(e);
      return EditStep::kContinue;
    case key::kHome:
      e.cursor = 0;
      return EditStep::kContinue;
    case key::kEnd:
      return EndKey(e);
    case key::kIns:
      e.insert = !e.insert;
      return EditStep::kContinue;
    default:
      if (key >= 1 && key <= 255) {
        if (e.refused.find(static_cast<char>(key)) != Text::npos) return EditStep::kContinue;
        return Type(e, static_cast<unsigned char>(key));
      }
      return End(e, key);  // other extended keys, and 0
  }
}

EditLineResult EditLine(Console& console, Text& text, const EditLineOptions& o) {
  const CursorState entry = console.SaveCursor();
  if (text.empty()) return {};
  const int width = static_cast<int>(text.size());
  LineEditor editor(text, VisibleCells(o.row, o.col, width), o.cursorCol - o.col, o.insert,
                    o.capitals);
  editor.refused = o.refused;
  std::optional<InputEvent> mouse;
  PasteDrop dropping{o.restOfPastedLine, o.dropPaste};
  InputEvent e;
  do {
    Draw(console, editor, o, o.editAttr);
    const int hidden = console.SaveCursor().startLine & kCursorHideBit;
    console.SetCursorShape((editor.insert ? kInsertStart : kOverwriteStart) | hidden, kCursorEnd);
    console.SetCursorPosition(o.row, o.col + editor.cursor);
    e = console.ReadEvent();
  } while (HandleEvent(editor, o, e, mouse, dropping) == EditStep::kContinue);

  Draw(console, editor, o, o.normalAttr);
  console.SetCursorShape(entry.startLine, entry.endLine);
  text = editor.chars;
  return {editor.ending, editor.Length(), o.col + editor.cursor, editor.insert, mouse, e.pasted};
}

}  // namespace kit
