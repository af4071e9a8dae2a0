#include "app/run/quit_key.h"

#include "app/screens/save_question.h"

namespace app {

void AskToQuit(kit::Console& console, ScreenKeys& keys) {
  const kit::Screen before = console.screen();
  console.HideCursor();
  if (RunQuitQuestion(console, keys)) throw QuitWithoutSaving{};
  for (int row = 1; row <= kit::kRows; ++row)
    for (int col = 1; col <= kit::kColumns; ++col) console.At(row, col) = before.At(row, col);
  console.RestoreCursor(before.cursor);
}

}  // namespace app
