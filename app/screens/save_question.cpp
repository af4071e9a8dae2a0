#include "app/screens/save_question.h"

#include <algorithm>

#include "app/screens/palette.h"
#include "app/screens/screen_layout.h"
#include "kit/text/cp437.h"

namespace app {
namespace {

// The questions are asked on the status bar.
constexpr int kBottomRow = kStatusRow;
constexpr int kQuestionColumn = kBarTextColumn;
constexpr kit::DrawAttr kQuestionAttr =
    kit::kKeepAttr;  // the bar keeps the colours the screen gave it

void BlankBottomRow(kit::Console& console, kit::DrawAttr attr) {
  console.PutText(kit::Text(kit::kColumns, '\0'), kBottomRow, 1, attr);
}

// head + name + tail, the name shortened in its middle so that the line, written from column,
// ends by the last column: a long name never hides the end of a question. A UTF-8 name shows
// as its characters. The file itself is still read and written under its whole name.
std::string WithName(const std::string& head, const std::string& name, const std::string& tail,
                     int column) {
  const long room = kit::kColumns - column + 1 - static_cast<long>(head.size() + tail.size());
  return head +
         kit::ShortenMiddle(kit::Cp437FromUtf8(name), static_cast<size_t>(std::max(room, 0L))) +
         tail;
}

// Puts the question on the bottom row with a beep and waits for Y or N in either case, or Esc
// when it may go back.
SaveAnswer Ask(kit::Console& console, const std::string& question, ScreenKeys& keys,
               bool escGoesBack) {
  BlankBottomRow(console, kQuestionAttr);
  console.PutText(question, kBottomRow, kQuestionColumn, kQuestionAttr);
  // Every question ends in "(Y/N)?": a click on its Y or its N answers.
  constexpr long kYFromEnd = 5, kNAfterY = 2;
  const long yColumn = kQuestionColumn + static_cast<long>(question.size()) - kYFromEnd;
  console.Tone(kQuestionBeep.frequency, kQuestionBeep.ticks);
  // Keys typed before the question never answer it, and neither does anything pasted.
  for (;;) {
    const kit::InputEvent e = console.WaitEvent();
    kit::KeyCode key = kit::key::kNone;
    if (e.IsTypedKey()) {
      key = keys.RunFunctionKey(console, e.key);
    } else if (e.IsClick() && e.row == kBottomRow) {
      if (e.col == yColumn) key = 'Y';
      if (e.col == yColumn + kNAfterY) key = 'N';
    }
    if (key > 0 && key < 256) key = kit::UpperAscii(static_cast<unsigned char>(key));
    if (key == 'N') return SaveAnswer::kNo;
    if (key == 'Y') return SaveAnswer::kYes;
    if (key == kit::key::kEsc && escGoesBack) return SaveAnswer::kBack;
  }
}

bool AskYesNo(kit::Console& console, const std::string& question, ScreenKeys& keys) {
  return Ask(console, question, keys, false) == SaveAnswer::kYes;
}

}  // namespace

SaveAnswer RunSaveQuestion(kit::Console& console, const std::string& fileName, ScreenKeys& keys) {
  return Ask(console, WithName("Save these changes to ", fileName, " (Y/N)?", kQuestionColumn),
             keys, true);
}

ReplaceAnswer RunReplaceChangedQuestion(kit::Console& console, const std::string& fileName,
                                        ScreenKeys& keys) {
  const SaveAnswer answer = Ask(
      console,
      WithName("", fileName, " was changed by another program. Replace it (Y/N)?", kQuestionColumn),
      keys, true);
  return answer == SaveAnswer::kYes ? ReplaceAnswer::kReplace : ReplaceAnswer::kBack;
}

bool RunRetryQuestion(kit::Console& console, const std::string& reason, ScreenKeys& keys) {
  const std::string head = "Not saved: ", tail = ". Try again (Y/N)?";
  const size_t room = kit::kColumns - kQuestionColumn + 1 - head.size() - tail.size();
  const std::string shown = reason.size() <= room ? reason : reason.substr(0, room - 3) + "...";
  return AskYesNo(console, head + shown + tail, keys);
}

bool RunQuitQuestion(kit::Console& console, ScreenKeys& keys) {
  return AskYesNo(console, "Quit without saving (Y/N)?", keys);
}

void ShowCreating(kit::Console& console, const std::string& name) {
  BlankBottomRow(console, palette::kBar);
  console.PutText(WithName("Creating ", name, "", 1), kBottomRow, 1, palette::kBar);
  console.Present();
}

}  // namespace app
