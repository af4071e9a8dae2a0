// What the screens share on the 80x25 grid: the title bar on the top row, the status bar on
// the bottom one (where the save questions are asked too), the column their texts start in,
// and the beeps they give.
#pragma once

#include "kit/console/screen.h"

namespace app {

inline constexpr int kTitleRow = 1;
inline constexpr int kStatusRow = kit::kRows;
inline constexpr int kBarTextColumn = 2;  // where a bar's text starts, one blank in

// A beep: its pitch and its length in timer ticks (about 55 ms each).
struct Beep {
  int frequency;
  int ticks;
};
inline constexpr Beep kQuestionBeep{4000, 3};  // a question waits for its answer
inline constexpr Beep kRefusedBeep{4000, 1};   // a key that cannot do what it asks

}  // namespace app
