// The text console: the cell grid with its drawing operations, the cursor, colour or mono,
// the keyboard and the tone, shown on a Backend. Coordinates are 1-based rows 1-25, columns
// 1-80; cells are addressed as one run in row order, and nothing outside the 2000 cells is
// ever written. An attribute argument of 255 (callers pass -1) keeps a cell's attribute in
// PutText, FillRect and DrawBox.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/console/backend.h"
#include "kit/console/key_code.h"
#include "kit/console/screen.h"
#include "kit/text/text.h"

namespace kit {

inline constexpr int kKeepAttr = 255;

using CellBuffer = std::vector<std::uint16_t>;

class Console {
 public:
  explicit Console(Backend& backend) : backend_(backend) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the text into consecutive cells from (row, col); attr 255 keeps attributes.
  void PutText(const Text& text, int row, int col, int attr);
  // Sets every cell of the rectangle to ch (and attr unless it is 255).
  void FillRect(int top, int left, int bottom, int right, int attr, int ch);
  // Frames the rectangle in line style 1-4, or in the character `style` for any other value.
  void DrawBox(int top, int left, int bottom, int right, int style, int attr);
  // Copies the rectangle's cell words row by row into buffer (resized to rows x columns).
  void SaveRect(int top, int left, int bottom, int right, CellBuffer& buffer);
  // Copies buffer's words back into the same rectangle, characters and attributes alike.
  void RestoreRect(int top, int left, int bottom, int right, const CellBuffer& buffer);
  // Every cell a space in attribute 7, cursor to (1, 1); shape and visibility unchanged.
  void ClearScreen();

  void ShowCursor();
  void HideCursor();
  CursorState SaveCursor() const { return screen_.cursor; }
  // Moves the cursor to the saved position, then sets the saved shape (hide bit included).
  void RestoreCursor(const CursorState& state) { screen_.cursor = state; }
  // Sets the start and end scan lines (start may carry the hide bit).
  void SetCursorShape(int startLine, int endLine);
  void SetCursorPosition(int row, int col);

  // Shows the grid and returns the next input event, events typed ahead included.
  InputEvent ReadEvent();
  // Discards the events typed ahead, shows the grid, waits for the next event.
  InputEvent WaitEvent();
  // The next typed key as ReadEvent gives it; pasted keys and mouse events are passed over.
  KeyCode ReadKey();
  // Discards the events typed ahead, then as ReadKey.
  KeyCode WaitKey();
  // True when an input event is waiting.
  bool EventWaiting() { return backend_.EventWaiting(); }

  // Names the grid row that every screen keeps blank, which a terminal one row short may
  // leave out; 0 for none.
  void SetSpareRow(int row) { backend_.SetSpareRow(row); }

  // A tone of frequency Hz for ticks clock ticks (18.2 a second); below 37 Hz nothing.
  void Tone(int frequency, int ticks);

  // True when the terminal shows colours; asked of the backend once.
  bool IsColorDisplay();
  int ColorOrMono(int colorAttr, int monoAttr) { return IsColorDisplay() ? colorAttr : monoAttr; }

  // Single-cell access for widgets; (row, col) must lie on the screen.
  Cell& At(int row, int col) { return screen_.cells[static_cast<size_t>(Screen::Index(row, col))]; }
  const Screen& screen() const { return screen_; }

  // Shows the grid now.
  void Present() {
    backend_.Present(screen_);
    backend_.Flush();
  }
  // Runs child() with the terminal handed over: screen and cursor are saved, the cleared
  // screen is shown and released; afterwards the terminal is taken back and both are put back
  // exactly (shape and hide bit included).
  void HandOver(const std::function<void()>& child);
  // Shows the grid a last time and ends the terminal session.
  void Close();

 private:
  // Discards what was typed (or clicked, or pasted) before the caller asked.
  void DropWaiting();
  void SetCell(int index, int ch, int attr);

  Backend& backend_;
  Screen screen_;
  enum class Display { kUnknown, kColor, kMono };
  Display display_ = Display::kUnknown;
};

}  // namespace kit
