// How the 80x25 grid sits on a terminal of some size: from its top left corner, all of it on a
// terminal that is large enough, and without its spare row (a row every screen keeps blank) on
// a terminal that is one row short. The one place where grid rows and terminal rows meet.
#pragma once

namespace kit {

class GridFit {
 public:
  // rows and cols are the terminal's size; 0 for either means the size is unknown, which
  // counts as 80x24. spareRow is the grid row that may be left out, 0 for none.
  GridFit(int rows, int cols, int spareRow);

  // True when the terminal can show the grid.
  bool Fits() const { return fits_; }
  // The terminal row (1-based) that shows grid row gridRow, or 0 when it is not shown.
  int TerminalRow(int gridRow) const;
  // The grid row shown on terminal row terminalRow (1-based), or 0 when it shows none.
  int GridRow(int terminalRow) const;
  // The terminal's size, with an unknown size as 80x24.
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

 private:
  int rows_;
  int cols_;
  bool fits_ = false;
  int leftOut_ = 0;
};

}  // namespace kit
