// The text console: the cell grid with its drawing operations, the cursor, colour or mono,
// the keyboard and the tone, shown on a Backend. Coordinates are 1-based rows 1-25, columns
// 1-80; cells are addressed as one run in row order, and nothing outside the 2000 cells is
// ever written. PutText, FillRect and DrawBox give the cells they write an attribute, or with
// kKeepAttr leave each cell the attribute it has.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "kit/console/backend.h"
#include "kit/console/key_code.h"
#include "kit/console/screen.h"
#include "kit/text/text.h"

namespace kit {

// The attribute a drawing operation writes; kKeepAttr (none) keeps each cell's own.
using DrawAttr = std::optional<std::uint8_t>;
inline constexpr std::nullopt_t kKeepAttr = std::nullopt;

class Console {
 public:
  explicit Console(Backend& backend) : backend_(backend) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the text into consecutive cells from (row, col).
  void PutText(const Text& text, int row, int col, DrawAttr attr);
  // Sets every cell of the rectangle to ch.
  void FillRect(int top, int left, int bottom, int right, DrawAttr attr, int ch);
  // Frames the rectangle with single lines on its outermost cells.
  void DrawBox(int top, int left, int bottom, int right, DrawAttr attr);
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
  // True when an input event is waiting.
  bool EventWaiting() { return backend_.EventWaiting(); }

  // Ctrl-C typed (not pasted) while a reader waits runs handler first, and the key is used up:
  // no reader sees it, so whatever was reading carries on exactly where it was. While the
  // handler runs, Ctrl-C is an ordinary key. Without a handler Ctrl-C is a key like any other.
  void SetInterruptHandler(std::function<void()> handler) { interrupt_ = std::move(handler); }

  // What runs when a signal from outside ends the session, with the terminal given back (see
  // Backend::SetEndHandler); it may throw to unwind to the caller's end of the run.
  void SetEndHandler(std::function<void(int signal)> handler) {
    backend_.SetEndHandler(std::move(handler));
  }

  // Names the grid row that every screen keeps blank, which a terminal one row short may
  // leave out; 0 for none.
  void SetSpareRow(int row) { backend_.SetSpareRow(row); }

  // A tone of frequency Hz for ticks clock ticks (18.2 a second), with the grid shown first.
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
  void SetCell(int index, int ch, DrawAttr attr);

  Backend& backend_;
  Screen screen_;
  std::function<void()> interrupt_;
  bool interrupting_ = false;  // the interrupt handler is running
  enum class Display { kUnknown, kColor, kMono };
  Display display_ = Display::kUnknown;
};

}  // namespace kit
