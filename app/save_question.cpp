#include "app/save_question.h"

#include "app/function_keys.h"

namespace app {
namespace {

constexpr int kBottomRow = 25;
constexpr int kQuestionAttr = kit::kKeepAttr;  // the bar keeps the colours the screen gave it
constexpr int kCreatingAttr = 112;

void BlankBottomRow(kit::Console& console, int attr) {
  console.PutText(kit::Text(kit::kColumns, '\0'), kBottomRow, 1, attr);
}

// Waits for Y or N; returns true for Y. Keys typed before the question never answer it.
bool AskYesNo(AppState& state, kit::Console& console) {
  for (;;) {
    kit::KeyCode key = console.WaitKey();
    HandleGlobalKey(state, console, key);
    if (key > 96) key = static_cast<kit::KeyCode>(key - 32);
    if (key == 'N') return false;
    if (key == 'Y') return true;
  }
}

}  // namespace

SaveResult RunSaveQuestion(AppState& state, kit::Console& console) {
  BlankBottomRow(console, kQuestionAttr);
  // A long file name runs into the last cell of the screen; the console cuts it there.
  console.PutText("Save these changes to " + state.dirFileName + " (Y/N)?", kBottomRow, 2,
                  kQuestionAttr);
  console.Tone(4000, 3);
  if (!AskYesNo(state, console)) return {};

  BlankBottomRow(console, kCreatingAttr);
  console.PutText("Creating " + state.dirFileName, kBottomRow, 1, kCreatingAttr);
  console.Present();  // the line stands while the file is written
  return SaveDirectoryFile(state.dirFileName, state.record, state.flagList, state.flags);
}

}  // namespace app
