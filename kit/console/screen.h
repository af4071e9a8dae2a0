// The 80x25 cell grid and the text cursor, as plain data. Rows and columns are 1-based in the
// console's operations; here cells are numbered 0-1999 in row order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kit {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCellCount = kRows * kColumns;

// Bit 5 of the cursor's start scan line hides it.
inline constexpr int kCursorHideBit = 0x20;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// The cursor's shape (start line with its hide bit, end line) and position.
struct CursorState {
  int startLine = 6;
  int endLine = 7;
  int row = 1;
  int col = 1;
  bool Hidden() const { return (startLine & kCursorHideBit) != 0; }
  bool operator==(const CursorState&) const = default;
};

struct Screen {
  std::array<Cell, kCellCount> cells{};
  CursorState cursor;

  // Cell number of (row, col) in the cell run, or -1 when it lies outside the 2000 cells.
  static int Index(int row, int col) {
    const long i = static_cast<long>(row - 1) * kColumns + (col - 1);
    return (i >= 0 && i < kCellCount) ? static_cast<int>(i) : -1;
  }
  const Cell& At(int row, int col) const {
    return cells[static_cast<std::size_t>(Index(row, col))];
  }
};

}  // namespace kit
