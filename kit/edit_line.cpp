// The field's cells on screen are the working copy: every key rewrites or moves cells, and
// the value handed back is read from them at the end. Columns here are screen columns.
#include "kit/edit_line.h"

namespace kit {
namespace {

int LowByte(int v) { return v & 0xFF; }

// One row of cells from `first` to `last`. Cells that would lie outside the grid (a field
// placed past the bottom right corner) read as spaces and take no writes.
class FieldCells {
 public:
  FieldCells(Console& console, int row, int first, int last)
      : console_(console), row_(row), first_(first), last_(last) {}

  int first() const { return first_; }
  int last() const { return last_; }

  Cell Get(int col) const {
    return Screen::Index(row_, col) < 0 ? Cell{' ', 0} : console_.At(row_, col);
  }
  void Put(int col, Cell cell) {
    if (Screen::Index(row_, col) >= 0) console_.At(row_, col) = cell;
  }
  void PutChar(int col, unsigned char ch) {
    Cell cell = Get(col);
    cell.ch = ch;
    Put(col, cell);
  }
  void PutAttr(int col, int attr) {
    Cell cell = Get(col);
    cell.attr = static_cast<std::uint8_t>(attr);
    Put(col, cell);
  }

  // Cells right of `col` move one place left; the last cell's character becomes a space.
  void PullLeft(int col) {
    for (int c = col; c < last_; ++c) Put(c, Get(c + 1));
    PutChar(last_, ' ');
  }
  // Cells from `col` up to the one before the last move one place right; the last is lost.
  void PushRight(int col) {
    for (int c = last_; c > col; --c) Put(c, Get(c - 1));
  }
  // Screen column of the last cell whose character is not a space, or 0 when there is none.
  int LastNonSpace() const {
    for (int c = last_; c >= first_; --c)
      if (Get(c).ch != ' ') return c;
    return 0;
  }

 private:
  Console& console_;
  int row_, first_, last_;
};

struct Shape {
  int startLine, endLine;
};

// 14-line cells on the monochrome adapter and Hercules, 8-line cells elsewhere.
Shape ModeShape(DisplayKind kind, bool insert) {
  const bool tall = kind == DisplayKind::kMda || kind == DisplayKind::kHercules;
  if (tall) return insert ? Shape{6, 13} : Shape{12, 13};
  return insert ? Shape{3, 7} : Shape{6, 7};
}

}  // namespace

void EditLine(Console& console, Text& text, int& length, KeyCode& key, int upperCase,
              int normalAttr, int editAttr, int row, int col, int& cursorCol) {
  const DisplayKind kind = console.Kind();
  const CursorState entry = console.SaveCursor();
  const int entryFirstLine = entry.startLine & ~kCursorHideBit;
  bool insert = entry.endLine - entryFirstLine >= 4;
  if (text.empty()) {
    console.SetCursorShape(entry.startLine, entry.endLine);
    return;
  }

  const bool capitals = LowByte(upperCase) == 1;
  row = LowByte(row);
  const int first = LowByte(col);
  FieldCells cells(console, row, first, first + static_cast<int>(text.size()) - 1);
  for (size_t i = 0; i < text.size(); ++i) {
    auto ch = static_cast<unsigned char>(text[i]);
    if (capitals) ch = UpperAscii(ch);
    cells.Put(first + static_cast<int>(i), Cell{ch, static_cast<std::uint8_t>(editAttr)});
  }

  int cursor = LowByte(cursorCol);
  if (cursor < cells.first()) cursor = cells.first();
  if (cursor > cells.last()) cursor = cells.last();

  KeyCode ending = 0;
  for (bool done = false; !done;) {
    const Shape shape = ModeShape(kind, insert);
    const int hidden = console.SaveCursor().startLine & kCursorHideBit;
    console.SetCursorShape(shape.startLine | hidden, shape.endLine);
    console.SetCursorPosition(row, cursor);

    const KeyCode k = console.ReadKey();
    auto finish = [&](KeyCode code) {
      ending = code;
      done = true;
    };
    switch (k) {
      case key::kBackspace:
        if (cursor == cells.first()) {
          finish(k);
        } else {
          --cursor;
          cells.PullLeft(cursor);
        }
        break;
      case key::kTab:
      case key::kEnter:
      case key::kEsc:
        finish(k);
        break;
      case key::kLeft:
        if (cursor == cells.first())
          finish(k);
        else
          --cursor;
        break;
      case key::kRight:
        if (cursor == cells.last())
          finish(k);
        else
          ++cursor;
        break;
      case key::kDel:
        cells.PullLeft(cursor);
        break;
      case key::kHome:
        cursor = cells.first();
        break;
      case key::kEnd: {
        const int lastChar = cells.LastNonSpace();
        if (lastChar == 0)
          cursor = cells.first();
        else
          cursor = lastChar == cells.last() ? lastChar : lastChar + 1;
        break;
      }
      case key::kIns:
        insert = !insert;
        break;
      default:
        if (k >= 1 && k <= 255) {
          if (insert) cells.PushRight(cursor);
          auto ch = static_cast<unsigned char>(k);
          if (capitals) ch = UpperAscii(ch);
          cells.PutChar(cursor, ch);
          if (cursor == cells.last())
            finish(ch);
          else
            ++cursor;
        } else {
          finish(k);  // other extended keys, and 0
        }
    }
  }

  cursorCol = cursor;
  key = ending;
  const int lastChar = cells.LastNonSpace();
  length = lastChar == 0 ? 0 : lastChar - cells.first() + 1;
  for (int c = cells.first(); c <= cells.last(); ++c) {
    text[static_cast<size_t>(c - cells.first())] = static_cast<char>(cells.Get(c).ch);
    cells.PutAttr(c, LowByte(normalAttr));
  }
  console.SetCursorShape(entry.startLine, entry.endLine);
}

}  // namespace kit
