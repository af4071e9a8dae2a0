#include "app/screens/save_question.h"

#include "app/screens/palette.h"

namespace app {
namespace {

constexpr int kBottomRow = 25;
constexpr int kQuestionColumn = 2;
constexpr kit::DrawAttr kQuestionAttr =
    kit::kKeepAttr;  // the bar keeps the colours the screen gave it

void BlankBottomRow(kit::Console& console, kit::DrawAttr attr) {
  console.PutText(kit::Text(kit::kColumns, '\0'), kBottomRow, 1, attr);
}

// Puts the question on the bottom row with a beep and waits for Y or N in either case; true
// for Y.
bool AskYesNo(kit::Console& console, const std::string& question, ScreenKeys& keys) {
  BlankBottomRow(console, kQuestionAttr);
  // A long file name runs into the last cell of the screen; the console cuts it there, and a
  // letter cut off cannot be clicked.
  console.PutText(question, kBottomRow, kQuestionColumn, kQuestionAttr);
  const long yColumn = kQuestionColumn + static_cast<long>(question.size()) - 5;
  console.Tone(4000, 3);
  // Keys typed before the question never answer it, and neither does anything pasted.
  for (;;) {
    const kit::InputEvent e = console.WaitEvent();
    kit::KeyCode key = kit::key::kNone;
    if (e.IsTypedKey()) {
      key = keys.Unused(console, e.key);
    } else if (e.IsClick() && e.row == kBottomRow) {
      if (e.col == yColumn) key = 'Y';
      if (e.col == yColumn + 2) key = 'N';
    }
    if (key > 0 && key < 256) key = kit::UpperAscii(static_cast<unsigned char>(key));
    if (key == 'N') return false;
    if (key == 'Y') return true;
  }
}

}  // namespace

bool RunSaveQuestion(kit::Console& console, const std::string& fileName, ScreenKeys& keys) {
  return AskYesNo(console, "Save these changes to " + fileName + " (Y/N)?", keys);
}

bool RunReplaceChangedQuestion(kit::Console& console, const std::string& fileName,
                               ScreenKeys& keys) {
  return AskYesNo(console, fileName + " was changed by another program. Replace it (Y/N)?", keys);
}

bool RunRetryQuestion(kit::Console& console, const std::string& reason, ScreenKeys& keys) {
  const std::string head = "Not saved: ", tail = ". Try again (Y/N)?";
  const size_t room = kit::kColumns - kQuestionColumn + 1 - head.size() - tail.size();
  const std::string shown = reason.size() <= room ? reason : reason.substr(0, room - 3) + "...";
  return AskYesNo(console, head + shown + tail, keys);
}

void ShowCreating(kit::Console& console, const std::string& name) {
  BlankBottomRow(console, palette::kBar);
  console.PutText("Creating " + name, kBottomRow, 1, palette::kBar);
  console.Present();
}

}  // namespace app
