// Turns the grid into the bytes that bring a terminal from what it shows to the grid: a cell
// by cell difference, sent with the shortest colour changes, cursor moves and erases that the
// terminal's terminfo entry offers. What the terminal shows, its colours, character set and
// cursor are kept from frame to frame, so a frame sends only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console/screen.h"
#include "kit/terminal/caps/grid_fit.h"
#include "kit/terminal/caps/terminfo_caps.h"
#include "kit/terminal/output/glyphs.h"
#include "kit/terminal/output/moves.h"
#include "kit/terminal/output/sgr.h"
#include "kit/terminal/output/style.h"

namespace kit {

class TerminalRenderer {
 public:
  // codeset: the locale's character set, which glyphs go out in.
  TerminalRenderer(const TerminfoCaps& caps, ColorDepth depth, std::string_view codeset);

  // How the grid sits on the terminal (its size, and the grid row left out on a terminal one
  // row short); the contents count as unknown afterwards.
  void SetSize(const GridFit& fit);
  // Forgets what the terminal shows, its colours and its cursor: the next frame starts by
  // clearing the screen.
  void Invalidate();
  // Appends the bytes that show screen: its cells, and the cursor's position, visibility and
  // shape.
  void Render(const Screen& screen, std::string& out);

 private:
  // What the terminal shows, as far as the renderer knows.
  struct State {
    std::array<std::uint32_t, kCellCount> cells;  // cell looks, kUnknownCell where not known
    CursorPos cursor;
    SgrState sgr;
    int lineSet = -1;  // 1: the line-drawing set is selected, 0: the normal one, -1: unknown
  };
  struct CursorTarget {
    bool placed = false;  // on a shown cell: put there, shown or hidden
    bool visible = false;
    int row = 0;
    int col = 0;
    CursorShape shape = CursorShape::kUnderline;
  };
  // A frame's bytes and what the terminal shows after them.
  struct Frame {
    std::string bytes;
    State state;
  };
  // A run of one erasable blank in a row, and the part of it that changed.
  struct BlankRun {
    int row = 0;
    int col = 0;         // its first cell, a changed one
    int end = 0;         // its last cell
    int changedEnd = 0;  // its last changed cell
    int next = -1;       // the next changed cell of the row after changedEnd, or -1
    std::uint32_t key = 0;
    int Changed() const { return changedEnd - col + 1; }
  };
  enum class BlankWay { kPrint, kErase, kClearLine };
  static constexpr std::uint32_t kUnknownCell = 0xFFFFFFFFu;

  // The terminal row that shows a grid row (0-based), or -1 when it is not shown.
  int TerminalRow(int gridRow) const { return fit_.TerminalRow(gridRow + 1) - 1; }
  void Compose(const Screen& screen);
  CursorTarget CursorOf(const CursorState& cursor) const;

  void HideCursor(std::string& out);
  // Sends the shortest of the difference and the clears with a repaint, and keeps its state.
  void PaintShortest(std::string& out);
  // The shown cells that are not the blank a clear in background bg leaves.
  int CellsNotBlank(int bg) const;
  // Moves the cursor to the target and gives it its visibility and shape.
  void PlaceCursor(const CursorTarget& target, std::string& out);
  // The backgrounds worth trying a whole-screen clear in, best first.
  std::vector<int> ClearCandidates() const;
  void PaintFrame(State& s, std::string& out) const;
  // Paints the changes of one row; false when an erase to the end of the screen finished
  // the frame.
  bool PaintRow(State& s, std::string& out, int row) const;
  // The unchanged cells from col up to the next change before last: erased with the blanks
  // that change after them when they are the same erasable blank, reprinted where that is
  // cheaper than moving over them, else left. Returns as PaintBlanks does.
  int PaintUnchanged(State& s, std::string& out, int row, int col, int last) const;
  // After PutCell at col - 1: the changed cells that follow it in the same look, up to last,
  // need their glyphs alone (the terminal's last column is left to PutCell, which knows how
  // it wraps). Returns the column after them.
  int PutGlyphRun(State& s, std::string& out, int row, int col, int last) const;
  void PutCell(State& s, std::string& out, int row, int col) const;
  // Paints the changed part of the run of blanks that starts at col, by printing or by
  // erasing; returns the next column to look at, or -1 when the frame is finished.
  int PaintBlanks(State& s, std::string& out, int row, int col, int last) const;
  // The run of blanks that starts at the changed cell col; last: the row's last change.
  BlankRun BlankRunAt(const State& s, int row, int col, int last) const;
  // Erases to the end of the screen from the run when that paints the rest of the frame;
  // false when it does not.
  bool EraseToEnd(State& s, std::string& out, const BlankRun& run) const;
  // The cheapest way to paint the run's changes: printing, erasing cells or the line's end.
  BlankWay CheapestWay(const State& s, const BlankRun& run) const;
  // True when writing the unchanged cells from..to-1 again is cheaper than moving over them.
  bool ReprintCheaper(const State& s, int row, int from, int to) const;
  void MoveTo(State& s, std::string& out, int row, int col, bool printing) const;
  void SetSgr(State& s, std::string& out, const SgrWant& want) const;
  void Clear(State& s, std::string& out, int bg) const;
  bool Erasable(std::uint32_t key) const;
  // True when an erase in this look may run past the grid's last column (or row).
  bool MayErasePastGrid(std::uint32_t key) const;
  const std::string& Ech(int n) const;

  GlyphTable glyphs_;
  SgrEncoder sgr_;
  MoveEncoder moves_;
  std::string ech_, clearLine_, clearToEnd_, clear_;
  std::string lineSetOn_, lineSetOff_, wrapOff_, wrapOn_;
  std::string cursorHide_, cursorNormal_, shapeUnderline_, shapeBlock_;
  bool eraseInColor_ = false;
  bool autoMargins_ = false;
  bool eatsNewline_ = false;
  bool moveInStandout_ = false;
  bool usesLineSet_ = false;
  bool resetLeavesLineSet_ = false;
  ColorDepth depth_;

  std::array<std::uint32_t, 256> styleKey_;  // look of a glyph cell per attribute (no glyph)
  std::array<std::uint32_t, 256> blankKey_;  // look of a blank cell per attribute
  std::array<bool, 256> invisible_;
  std::array<std::int8_t, 256> blankColor_;  // background + 3 of an erasable blank, else -1
  mutable std::array<std::string, kColumns + 1> echCache_;

  int rows_ = kRows;  // the terminal's size
  int cols_ = kColumns;
  GridFit fit_{kRows, kColumns, 0};
  int shownRows_ = kRows;  // terminal rows the grid occupies
  int width_ = kColumns;   // grid columns shown
  // The frame's looks, by terminal cell; cells the grid does not reach stay kUnknownCell.
  std::array<std::uint32_t, kCellCount> want_;
  int glyphCells_ = 0;                 // wanted cells that are not blank
  std::array<int, 19> blankCounts_{};  // wanted erasable blanks per background + 3
  int tailStart_ = kCellCount;         // from here to the end every wanted cell is tailKey_
  std::uint32_t tailKey_ = 0;
  State state_;
  bool screenKnown_ = false;
  int cursorVisible_ = -1;  // 1 shown, 0 hidden, -1 unknown
  int shape_ = -1;          // CursorShape last set, -1 unknown
};

}  // namespace kit
