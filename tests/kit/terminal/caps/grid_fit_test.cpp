/*
 * Checks how the 25-row grid is placed on terminals of various sizes. A GridFit is built from the
 * terminal's rows and columns and a spare grid row, which is given up when the terminal has just
 * 24 rows. The first test covers which sizes fit, the second the mapping between grid rows and
 * terminal rows; both number rows from 1 and use 0 for no row.
 */
#include "kit/terminal/caps/grid_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/console/screen.h"

namespace kit {
namespace {

TEST(GridFit, SizesThatFitAndTheRowsTheyShow) {
  struct {
    const char* name;
    // spare is the grid row that may be left out, 0 if there is none.
    int rows, cols, spare;
    bool fits;
    // The grid row that is not shown, 0 if the whole grid is shown or nothing is.
    int leftOut;
    int shownRows, shownCols;  // the size it counts as
  } cases[] = {
      {"80x25", 25, 80, 24, true, 0, 25, 80},
      {"larger", 50, 132, 24, true, 0, 50, 132},
      {"80x24 leaves out the spare row", 24, 80, 24, true, 24, 24, 80},
      {"80x24 leaves out any named row", 24, 100, 1, true, 1, 24, 100},
      {"80x24 without a spare row is too small", 24, 80, 0, false, 0, 24, 80},
      {"unknown counts as 80x24", 0, 0, 24, true, 24, 24, 80},
      {"half unknown too", 0, 132, 24, true, 24, 24, 80},
      {"79 columns", 25, 79, 24, false, 0, 25, 79},
      {"23 rows", 23, 80, 24, false, 0, 23, 80},
  };
  // One unknown dimension makes the other count for nothing: 0 rows by 132 columns is taken as 24
  // by 80, not 24 by 132.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GridFit fit(c.rows, c.cols, c.spare);
    EXPECT_EQ(fit.Fits(), c.fits);
    for (int row = 1; row <= kRows; ++row)
      EXPECT_EQ(fit.TerminalRow(row) == 0, !c.fits || row == c.leftOut) << "grid row " << row;
    EXPECT_EQ(fit.Rows(), c.shownRows);
    EXPECT_EQ(fit.Cols(), c.shownCols);
  }
}

// Grid rows to terminal rows and back: every shown grid row comes back from its terminal row.
TEST(GridFit, RowsMapBothWays) {
  struct {
    const char* name;
    GridFit fit;
    // Rows below the one left out move up by one: without row 24, grid row 25 is on terminal row
    // 24; without row 1, grid row 2 is on terminal row 1.
    std::vector<int> terminalRows;  // of grid rows 1-25
  } cases[] = {
      {"whole grid", GridFit(25, 80, 24), {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
      {"row 24 left out", GridFit(24, 80, 24), {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0,  24}},
      {"row 1 left out", GridFit(24, 80, 1), {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {"too small shows nothing", GridFit(20, 80, 24), std::vector<int>(25, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int gridRow = 1; gridRow <= 25; ++gridRow) {
      const int t = c.fit.TerminalRow(gridRow);
      EXPECT_EQ(t, c.terminalRows[static_cast<size_t>(gridRow - 1)]) << "grid row " << gridRow;
      // A hidden row has no terminal row to come back from.
      if (t != 0) {
        EXPECT_EQ(c.fit.GridRow(t), gridRow);
      }
    }
    EXPECT_EQ(c.fit.TerminalRow(0), 0);
    EXPECT_EQ(c.fit.TerminalRow(26), 0);
  }
  // The terminal has a row 26, but the grid ends at 25.
  EXPECT_EQ(GridFit(50, 80, 24).GridRow(26), 0);  // below the grid
  // A 24-row terminal has no row 25, though the grid does.
  EXPECT_EQ(GridFit(24, 80, 24).GridRow(25), 0);
  EXPECT_EQ(GridFit(24, 80, 24).GridRow(0), 0);
}

}  // namespace
}  // namespace kit
