// Drawn once; afterwards only the edited field and the help lines change. Labels and values
// are written with the keep attribute so they take the colours of the areas under them.
#include "app/screens/entry_editor.h"

#include <cstring>

#include "app/screens/enter_field.h"
#include "app/screens/entry_layout.h"
#include "app/screens/field_help.h"
#include "app/screens/palette.h"
#include "kit/text/cp437.h"
#include "kit/widgets/line_editor.h"

namespace app {
namespace {

constexpr int kHelpWidth = 78;

const kit::Text kBlankBar(kit::kColumns, '\0');
// The title names the kind of file, whichever file is edited; the file's own name ends in
// column 79, at least two blanks after the title.
constexpr char kTitle[] = "Parlavine 2.00 PLV.DIR editor";
constexpr int kTitleColumn = 2;
constexpr int kNameEnd = 79;
constexpr int kNameStart = kTitleColumn + static_cast<int>(sizeof kTitle - 1) + 2;

kit::Text FileLabel(const EditedFile& file) {
  const char* state = file.state == EditedFile::State::kNew        ? " (new)"
                      : file.state == EditedFile::State::kReadOnly ? " (read-only)"
                                                                   : "";
  const size_t room = kNameEnd - kNameStart + 1 - std::strlen(state);
  return kit::ShortenMiddle(kit::Cp437FromUtf8(file.name), room) + state;
}

void DrawForm(kit::Console& console, const EntryRecord& record, const EditedFile& file,
              bool helpHint) {
  console.PutText(kBlankBar, 1, 1, palette::kBar);
  console.PutText(kTitle, 1, kTitleColumn, palette::kBar);
  const kit::Text label = FileLabel(file);
  console.PutText(label, 1, kNameEnd + 1 - static_cast<int>(label.size()), palette::kBar);
  console.DrawBox(2, 1, 19, 80, palette::kFrame);
  console.FillRect(3, 2, 18, 79, PairAttribute(console, palette::kLabels), ' ');
  console.FillRect(3, kValueColumn, 18, kValueAreaRight, PairAttribute(console, palette::kValues),
                   ' ');
  for (int f = 1; f <= kFieldCount; ++f)
    console.PutText(kFieldLayout[static_cast<size_t>(f - 1)].label, FieldRow(f), kLabelColumn,
                    kit::kKeepAttr);
  console.FillRect(20, 1, 24, 80, PairAttribute(console, palette::kHelpArea), ' ');
  console.PutText(kBlankBar, 25, 1, palette::kBar);
  console.PutText("Press the [ESC] key to continue...", 25, 2, palette::kBar);
  if (helpHint) console.PutText("Press [F1] for help", 25, 61, palette::kBar);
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
    console.PutText(line, 20 + i, 2, kit::kKeepAttr);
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

}  // namespace

void RunEntryEditor(kit::Console& console, EntryRecord& record, const EditedFile& file,
                    ScreenKeys& keys) {
  DrawForm(console, record, file, keys.HelpHint());
  int f = 1;
  int cursorCol = 0;              // where a click put the cursor in the next field, or 0
  bool restOfPastedLine = false;  // the field before was filled by a pasted line that goes on
  for (;;) {
    ShowHelp(FieldHelpTopic(f), console);
    FieldOptions options;  // no normal attribute: the field keeps the value area's colour
    options.row = FieldRow(f);
    options.col = kValueColumn;
    options.capitals = FieldCapitals(f);
    options.cursorCol = cursorCol;
    options.mouseEnds = LeavesField;
    options.restOfPastedLine = restOfPastedLine;
    cursorCol = 0;
    const FieldResult edit = EnterField(console, record.Field(f), options, keys);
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
      case kit::key::kDown:
      case kit::key::kEnter:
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
