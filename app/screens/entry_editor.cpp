// Drawn once; afterwards only the edited field and the help lines change. Labels and values
// are written with the keep attribute so they take the colours of the areas under them.
#include "app/screens/entry_editor.h"

#include <cstring>

#include "app/screens/enter_field.h"
#include "app/screens/entry_layout.h"
#include "app/screens/field_help.h"
#include "app/screens/palette.h"
#include "app/screens/screen_layout.h"
#include "kit/text/cp437.h"
#include "kit/widgets/line_editor.h"

namespace app {
namespace {

const kit::Text kBlankBar(kit::kColumns, '\0');
// The title names the kind of file, whichever file is edited; the file's own name ends in
// the column before the last, at least two blanks after the title.
constexpr char kTitle[] = "Parlavine 2.00 PLV.DIR editor";
constexpr int kNameEnd = kit::kColumns - 1;
constexpr int kNameStart = kBarTextColumn + static_cast<int>(sizeof kTitle - 1) + 2;
// The status bar: what leads on, and the F1 hint ending in the column before the last.
constexpr char kEscHint[] = "Press the [ESC] key to continue...";
constexpr char kF1Hint[] = "Press [F1] for help";
constexpr int kF1HintColumn = kit::kColumns - static_cast<int>(sizeof kF1Hint - 1);

kit::Text FileLabel(const EditedFile& file) {
  const char* state = file.state == EditedFile::State::kNew        ? " (new)"
                      : file.state == EditedFile::State::kReadOnly ? " (read-only)"
                                                                   : "";
  const size_t room = kNameEnd - kNameStart + 1 - std::strlen(state);
  return kit::ShortenMiddle(kit::Cp437FromUtf8(file.name), room) + state;
}

void DrawForm(kit::Console& console, const EntryRecord& record, const EditedFile& file,
              bool helpHint) {
  console.PutText(kBlankBar, kTitleRow, 1, palette::kBar);
  console.PutText(kTitle, kTitleRow, kBarTextColumn, palette::kBar);
  const kit::Text label = FileLabel(file);
  console.PutText(label, kTitleRow, kNameEnd + 1 - static_cast<int>(label.size()), palette::kBar);
  console.DrawBox(kFrameTop, kFrameLeft, kFrameBottom, kFrameRight, palette::kFrame);
  constexpr int kInsideTop = kFrameTop + 1, kInsideBottom = kFrameBottom - 1;
  console.FillRect(kInsideTop, kFrameLeft + 1, kInsideBottom, kFrameRight - 1,
                   PairAttribute(console, palette::kLabels), ' ');
  console.FillRect(kInsideTop, kValueColumn, kInsideBottom, kValueAreaRight,
                   PairAttribute(console, palette::kValues), ' ');
  for (int f = 1; f <= kFieldCount; ++f)
    console.PutText(kFieldLayout[static_cast<size_t>(f - 1)].label, FieldRow(f), kLabelColumn,
                    kit::kKeepAttr);
  console.FillRect(kHelpTop, 1, kHelpBottom, kit::kColumns,
                   PairAttribute(console, palette::kHelpArea), ' ');
  console.PutText(kBlankBar, kStatusRow, 1, palette::kBar);
  console.PutText(kEscHint, kStatusRow, kBarTextColumn, palette::kBar);
  if (helpHint) console.PutText(kF1Hint, kStatusRow, kF1HintColumn, palette::kBar);
  for (int f = 1; f <= kFieldCount; ++f)
    console.PutText(record.Field(f), FieldRow(f), kValueColumn, kit::kKeepAttr);
}

// Every line is rewritten, so a shorter or empty line wipes the previous topic's text.
void ShowHelp(int topic, kit::Console& console) {
  kit::Text line(kHelpWidth, ' ');
  for (int i = 1; i <= kHelpLinesPerTopic; ++i) {
    kit::Text text = " ";
    text += HelpLine(topic, i);
    kit::SetFixed(line, text);
    console.PutText(line, kHelpTop + i, kHelpColumn, kit::kKeepAttr);
  }
}

int PreviousField(int f) { return f == 1 ? kFieldCount : f - 1; }
int NextField(int f) { return f == kFieldCount ? 1 : f + 1; }

// The wheel, and clicks on a field's value area, leave the field being edited; every other
// mouse event does nothing.
bool LeavesField(const kit::InputEvent& e) {
  if (e.kind == kit::InputEvent::Kind::kWheelUp || e.kind == kit::InputEvent::Kind::kWheelDown)
    return true;
  return e.IsClick() && FieldAtCell(e.row, e.col) != 0;
}

// The field as its cells show it: the edit in progress, which only the screen holds until the
// field is left.
kit::Text FieldAsShown(const kit::Console& console, int f, size_t width) {
  kit::Text shown;
  for (int col = kValueColumn; col < kValueColumn + static_cast<int>(width); ++col)
    shown += static_cast<char>(console.screen().At(FieldRow(f), col).ch);
  return kit::TrimRight(shown);
}

}  // namespace

void RunEntryEditor(kit::Console& console, EntryRecord& record, const EditedFile& file,
                    ScreenKeys& keys) {
  DrawForm(console, record, file, keys.HelpHint());
  int f = 1;
  int cursorCol = 0;              // where a click put the cursor in the next field, or 0
  bool restOfPastedLine = false;  // the field before was filled by a pasted line that goes on
  bool pasteAtLastField = false;  // a paste moved on from the last field: the rest is dropped
  for (;;) {
    ShowHelp(FieldHelpTopic(f), console);
    FieldOptions options;  // no normal attribute: the field keeps the value area's colour
    options.row = FieldRow(f);
    options.col = kValueColumn;
    options.capitals = FieldCapitals(f);
    options.cursorCol = cursorCol;
    options.mouseEnds = LeavesField;
    options.restOfPastedLine = restOfPastedLine;
    options.dropPaste = pasteAtLastField;
    options.pasteDropped = [&console] { console.Tone(kRefusedBeep.frequency, kRefusedBeep.ticks); };
    cursorCol = 0;
    pasteAtLastField = false;
    FieldResult edit;
    try {
      edit = EnterField(console, record.Field(f), options, keys);
    } catch (...) {
      // What ends the run from inside the field (a hangup, say) finds the edit in the record.
      kit::SetFixed(record.Field(f), FieldAsShown(console, f, record.Field(f).size()));
      throw;
    }
    restOfPastedLine = edit.filledByPaste;
    kit::SetFixed(record.Field(f), edit.value);
    if (edit.mouse) {
      const kit::InputEvent& e = *edit.mouse;
      if (e.kind == kit::InputEvent::Kind::kWheelUp) {
        f = PreviousField(f);
      } else if (e.kind == kit::InputEvent::Kind::kWheelDown) {
        f = NextField(f);
      } else {
        f = FieldAtCell(e.row, e.col);
        cursorCol = kValueColumn + kit::CellForClick(record.Field(f), e.col - kValueColumn);
      }
      continue;
    }
    switch (edit.key) {
      case kit::key::kUp:
      case kit::key::kShiftTab:  // as in today's dialog forms
        f = PreviousField(f);
        break;
      case kit::key::kEnter:
        // A paste never wraps round over the name: it stops in the last field.
        if (f == kFieldCount && (edit.filledByPaste || edit.pastedBreak)) {
          pasteAtLastField = true;
          cursorCol = edit.cursorCol;
          break;
        }
        f = NextField(f);
        break;
      case kit::key::kDown:
      case kit::key::kTab:
        f = NextField(f);
        break;
      case kit::key::kEsc:
        return;
      default:
        break;  // PgUp, PgDn, F1 to F4, other keys: the same field again
    }
  }
}

}  // namespace app
