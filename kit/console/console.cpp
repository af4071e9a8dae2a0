#include "kit/console/console.h"

namespace kit {
namespace {

struct BoxPieces {
  std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

BoxPieces PiecesFor(int style) {
  switch (style) {
    case 1:
      return {196, 179, 218, 191, 192, 217};
    case 2:
      return {205, 186, 201, 187, 200, 188};
    case 3:
      return {205, 179, 213, 184, 212, 190};
    case 4:
      return {196, 186, 214, 183, 211, 189};
    default: {
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

}  // namespace

void Console::SetCell(int index, int ch, int attr) {
  if (index < 0 || index >= kCellCount) return;  // clipped: there are no cells past row 25
  Cell& cell = screen_.cells[static_cast<size_t>(index)];
  cell.ch = static_cast<std::uint8_t>(ch);
  if ((attr & 0xFF) != kKeepAttr) cell.attr = static_cast<std::uint8_t>(attr);
}

void Console::PutText(const Text& text, int row, int col, int attr) {
  const long start = static_cast<long>(row - 1) * kColumns + (col - 1);
  for (size_t i = 0; i < text.size(); ++i) {
    const long index = start + static_cast<long>(i);
    if (index >= kCellCount) break;
    if (index >= 0) SetCell(static_cast<int>(index), static_cast<unsigned char>(text[i]), attr);
  }
}

void Console::FillRect(int top, int left, int bottom, int right, int attr, int ch) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) SetCell(Screen::Index(r, c), ch & 0xFF, attr);
}

void Console::DrawBox(int top, int left, int bottom, int right, int style, int attr) {
  const BoxPieces p = PiecesFor(style & 0xFF);
  SetCell(Screen::Index(top, left), p.topLeft, attr);
  for (int c = left + 1; c <= right - 1; ++c) SetCell(Screen::Index(top, c), p.horizontal, attr);
  SetCell(Screen::Index(top, right), p.topRight, attr);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    SetCell(Screen::Index(r, left), p.vertical, attr);
    SetCell(Screen::Index(r, right), p.vertical, attr);
  }
  SetCell(Screen::Index(bottom, left), p.bottomLeft, attr);
  for (int c = left + 1; c <= right - 1; ++c) SetCell(Screen::Index(bottom, c), p.horizontal, attr);
  SetCell(Screen::Index(bottom, right), p.bottomRight, attr);
}

void Console::SaveRect(int top, int left, int bottom, int right, CellBuffer& buffer) {
  buffer.clear();
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const int index = Screen::Index(r, c);
      buffer.push_back(index < 0 ? Cell{}.Word()
                                 : screen_.cells[static_cast<size_t>(index)].Word());
    }
}

void Console::RestoreRect(int top, int left, int bottom, int right, const CellBuffer& buffer) {
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right && i < buffer.size(); ++c, ++i) {
      const int index = Screen::Index(r, c);
      if (index >= 0) screen_.cells[static_cast<size_t>(index)] = Cell::FromWord(buffer[i]);
    }
}

void Console::ClearScreen() {
  screen_.cells.fill(Cell{' ', 7});
  screen_.cursor.row = 1;
  screen_.cursor.col = 1;
}

void Console::ShowCursor() { screen_.cursor.startLine &= ~kCursorHideBit; }
void Console::HideCursor() { screen_.cursor.startLine |= kCursorHideBit; }

void Console::SetCursorShape(int startLine, int endLine) {
  screen_.cursor.startLine = startLine;
  screen_.cursor.endLine = endLine;
}

void Console::SetCursorPosition(int row, int col) {
  screen_.cursor.row = row;
  screen_.cursor.col = col;
}

InputEvent Console::ReadEvent() {
  backend_.Present(screen_);
  return backend_.ReadEvent();
}

void Console::DropWaiting() {
  while (backend_.EventWaiting()) backend_.ReadEvent();
}

InputEvent Console::WaitEvent() {
  DropWaiting();
  return ReadEvent();
}

KeyCode Console::ReadKey() {
  for (;;) {
    const InputEvent e = ReadEvent();
    if (e.IsTypedKey()) return e.key;
  }
}

KeyCode Console::WaitKey() {
  DropWaiting();
  return ReadKey();
}

void Console::Tone(int frequency, int ticks) {
  // Frequency and duration are 16-bit values, unsigned and signed.
  const auto hz = static_cast<std::uint16_t>(frequency);
  if (hz < 37) return;
  backend_.Present(screen_);  // what is drawn is seen while the tone sounds, as on the PC
  backend_.Tone(hz, static_cast<std::int16_t>(ticks));
}

bool Console::IsColorDisplay() {
  if (display_ == Display::kUnknown)
    display_ = backend_.HasColors() ? Display::kColor : Display::kMono;
  return display_ == Display::kColor;
}

void Console::HandOver(const std::function<void()>& child) {
  CellBuffer saved;
  SaveRect(1, 1, kRows, kColumns, saved);
  const CursorState cursor = SaveCursor();
  ClearScreen();
  backend_.Present(screen_);
  backend_.Release();
  child();
  backend_.Reclaim();
  RestoreRect(1, 1, kRows, kColumns, saved);
  RestoreCursor(cursor);
}

void Console::Close() {
  backend_.Present(screen_);
  backend_.Close();
}

}  // namespace kit
