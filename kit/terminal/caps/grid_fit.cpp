#include "kit/terminal/caps/grid_fit.h"

#include "kit/console/screen.h"

namespace kit {
namespace {

constexpr int kUnknownRows = 24;  // what a terminal of unknown size counts as
constexpr int kUnknownCols = 80;

}  // namespace

GridFit::GridFit(int rows, int cols, int spareRow) {
  const bool unknown = rows <= 0 || cols <= 0;
  rows_ = unknown ? kUnknownRows : rows;
  cols_ = unknown ? kUnknownCols : cols;
  if (cols_ < kColumns) return;
  if (rows_ >= kRows) {
    fits_ = true;
  } else if (rows_ == kRows - 1 && spareRow >= 1 && spareRow <= kRows) {
    fits_ = true;
    leftOut_ = spareRow;
  }
}

int GridFit::TerminalRow(int gridRow) const {
  if (!fits_ || gridRow < 1 || gridRow > kRows || gridRow == leftOut_) return 0;
  return leftOut_ != 0 && gridRow > leftOut_ ? gridRow - 1 : gridRow;
}

int GridFit::GridRow(int terminalRow) const {
  if (!fits_ || terminalRow < 1) return 0;
  const int gridRow = leftOut_ != 0 && terminalRow >= leftOut_ ? terminalRow + 1 : terminalRow;
  return gridRow <= kRows ? gridRow : 0;
}

}  // namespace kit
