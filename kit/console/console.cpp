/*
 * Draws into an in-memory grid and passes it to a backend for display. Drawing and cursor calls
 * change only that grid; reading an event, sounding a tone, handing over the terminal and closing
 * each present it first, so callers can draw in several steps without showing the stages between.
 * All cell writes by the drawing operations except the full clear go through one clipped setter.
 */
#include "kit/console/console.h"

namespace kit {
namespace {

// The single-line pieces of code page 437.
constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kVertical = 179;
constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;

}  // namespace

void Console::SetCell(int index, int ch, DrawAttr attr) {
  if (index < 0 || index >= kCellCount) return;  // clipped: there are no cells past row 25
  Cell& cell = screen_.cells[static_cast<size_t>(index)];
  cell.ch = static_cast<std::uint8_t>(ch);
  if (attr) cell.attr = *attr;
}

void Console::PutText(const Text& text, int row, int col, DrawAttr attr) {
  // Cells count from 0 in row order, so text past column 80 runs on into the next row: three
  // characters from row 1, column 79 start at 78 and the third lands in cell 80, row 2, column 1.
  const long start = static_cast<long>(row - 1) * kColumns + (col - 1);
  for (size_t i = 0; i < text.size(); ++i) {
    const long index = start + static_cast<long>(i);
    if (index >= kCellCount) break;
    if (index >= 0) SetCell(static_cast<int>(index), static_cast<unsigned char>(text[i]), attr);
  }
}

void Console::FillRect(int top, int left, int bottom, int right, DrawAttr attr, int ch) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) SetCell(Screen::Index(r, c), ch & 0xFF, attr);
}

void Console::DrawBox(int top, int left, int bottom, int right, DrawAttr attr) {
  SetCell(Screen::Index(top, left), kTopLeft, attr);
  for (int c = left + 1; c <= right - 1; ++c) SetCell(Screen::Index(top, c), kHorizontal, attr);
  SetCell(Screen::Index(top, right), kTopRight, attr);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    SetCell(Screen::Index(r, left), kVertical, attr);
    SetCell(Screen::Index(r, right), kVertical, attr);
  }
  // The bottom edge is drawn last, so in a box one row high its corners replace the top ones.
  SetCell(Screen::Index(bottom, left), kBottomLeft, attr);
  for (int c = left + 1; c <= right - 1; ++c) SetCell(Screen::Index(bottom, c), kHorizontal, attr);
  SetCell(Screen::Index(bottom, right), kBottomRight, attr);
}

void Console::ClearScreen() {
  screen_.cells.fill(Cell{' ', 7});
  screen_.cursor.row = 1;
  screen_.cursor.col = 1;
}

void Console::ShowCursor() { screen_.cursor.startLine &= ~kCursorHideBit; }
void Console::HideCursor() { screen_.cursor.startLine |= kCursorHideBit; }

void Console::SetCursorShape(int startLine, int endLine) {
  // This replaces the hide bit too, so a start line without it makes a hidden cursor visible.
  screen_.cursor.startLine = startLine;
  screen_.cursor.endLine = endLine;
}

void Console::SetCursorPosition(int row, int col) {
  screen_.cursor.row = row;
  screen_.cursor.col = col;
}

InputEvent Console::ReadEvent() {
  for (;;) {
    backend_.Present(screen_);
    const InputEvent e = backend_.ReadEvent();
    // A Ctrl-C that arrives while the handler itself is reading is returned as a key, which keeps
    // the handler from being entered again.
    if (!interrupt_ || interrupting_ || !e.IsTypedKey() || e.key != key::kCtrlC) return e;
    // The destructor clears the flag even when the handler throws; otherwise Ctrl-C would never
    // interrupt again.
    struct Running {
      bool& flag;
      explicit Running(bool& f) : flag(f) { flag = true; }
      ~Running() { flag = false; }
    } running(interrupting_);
    interrupt_();
  }
}

// Reads straight from the backend, so a discarded Ctrl-C does not run the interrupt handler.
void Console::DropWaiting() {
  while (backend_.EventWaiting()) backend_.ReadEvent();
}

InputEvent Console::WaitEvent() {
  DropWaiting();
  return ReadEvent();
}

void Console::Tone(int frequency, int ticks) {
  backend_.Present(screen_);  // what is drawn is seen while the tone sounds, as on the PC
  backend_.Tone(frequency, ticks);
}

bool Console::IsColorDisplay() {
  if (display_ == Display::kUnknown)
    display_ = backend_.HasColors() ? Display::kColor : Display::kMono;
  return display_ == Display::kColor;
}

void Console::HandOver(const std::function<void()>& child) {
  const Screen saved = screen_;
  ClearScreen();
  backend_.Present(screen_);
  backend_.Release();
  child();
  backend_.Reclaim();
  // Only the grid is restored here; it shows at the next Present.
  screen_ = saved;
}

void Console::Close() {
  backend_.Present(screen_);
  backend_.Close();
}

}  // namespace kit
