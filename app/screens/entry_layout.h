// Where the sixteen fields of the entry editor screen sit, what they are called and which
// help topic each one has (their widths and letter case are in the field table), and the
// areas round them: the frame and the help area below it.
#pragma once

#include <array>

#include "app/document/document.h"
#include "kit/console/screen.h"

namespace app {

// The frame's lines; the fields fill the rows and columns inside it.
inline constexpr int kFrameTop = 2;
inline constexpr int kFrameBottom = 19;
inline constexpr int kFrameLeft = 1;
inline constexpr int kFrameRight = kit::kColumns;
// The help area fills the rows between the frame and the status bar; its lines start one row
// down and one column in, and run to the column before the last.
inline constexpr int kHelpTop = kFrameBottom + 1;
inline constexpr int kHelpBottom = kit::kRows - 1;
inline constexpr int kHelpColumn = 2;
inline constexpr int kHelpWidth = kit::kColumns - 2;

inline constexpr int kLabelColumn = 3;
inline constexpr int kValueColumn = 27;
inline constexpr int kValueAreaRight = 79;  // the value area runs to here on every field's row

struct FieldLayout {
  const char* label;
  int helpTopic;
};

inline constexpr std::array<FieldLayout, kFieldCount> kFieldLayout = {{
    {"BBS system name........", 1},
    {"Telephone #1...........", 2},
    {"Baud rate #1...........", 3},
    {"Telephone #2...........", 2},
    {"Baud rate #2...........", 3},
    {"Telephone #3...........", 2},
    {"Baud rate #3...........", 3},
    {"Telephone #4...........", 2},
    {"Baud rate #4...........", 3},
    {"Graphics (Y/N/R/V).....", 4},
    {"Mail door command......", 5},
    {"Language number........", 6},
    {"RIP language number....", 7},
    {"Script name............", 8},
    {"Conference number......", 9},
    {"Lines per message......", 10},
}};

// Field f (1-16) sits on row f + 2, the first row inside the frame being field 1's.
inline constexpr int FieldRow(int f) { return kFrameTop + f; }
// Help topic of field f (1-16).
inline constexpr int FieldHelpTopic(int f) {
  return kFieldLayout[static_cast<size_t>(f - 1)].helpTopic;
}
// The field whose value area holds the cell (row, col), or 0 for none.
inline constexpr int FieldAtCell(int row, int col) {
  const int f = row - FieldRow(1) + 1;
  return f >= 1 && f <= kFieldCount && col >= kValueColumn && col <= kValueAreaRight ? f : 0;
}

}  // namespace app
