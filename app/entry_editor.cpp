// Drawn once; afterwards only the edited field and the help lines change. Labels and values
// are written with the keep attribute so they take the colours of the areas under them.
#include "app/entry_editor.h"

#include "app/enter_field.h"
#include "app/entry_layout.h"
#include "app/help_texts.h"

namespace app {
namespace {

constexpr int kBarAttr = 112;
constexpr int kFrameAttr = 15;
constexpr int kEditAttr = 112;
constexpr int kHelpWidth = 78;

const kit::Text kBlankBar(kit::kColumns, '\0');

void DrawForm(const AppState& state, kit::Console& console) {
  console.PutText(kBlankBar, 1, 1, kBarAttr);
  console.PutText("Parlavine 2.00 PLV.DIR editor", 1, 2, kBarAttr);
  console.DrawBox(2, 1, 19, 80, 1, kFrameAttr);
  console.FillRect(3, 2, 18, 79, console.ColorOrMono(30, 7), ' ');
  console.FillRect(3, kValueColumn, 18, 79, console.ColorOrMono(31, 15), ' ');
  for (int f = 1; f <= kFieldCount; ++f)
    console.PutText(kFieldLayout[static_cast<size_t>(f - 1)].label, FieldRow(f), kLabelColumn,
                    kit::kKeepAttr);
  console.FillRect(20, 1, 24, 80, console.ColorOrMono(78, 112), ' ');
  console.PutText(kBlankBar, 25, 1, kBarAttr);
  console.PutText("Press the [ESC] key to continue...", 25, 2, kBarAttr);
  if (state.helpAvailable) console.PutText("Press [F1] for help", 25, 61, kBarAttr);
  for (int f = 1; f <= kFieldCount; ++f)
    console.PutText(state.record.Field(f), FieldRow(f), kValueColumn, kit::kKeepAttr);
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

}  // namespace

void RunEntryEditor(AppState& state, kit::Console& console) {
  DrawForm(state, console);
  int f = 1;
  for (;;) {
    state.helpTopic = FieldHelpTopic(f);
    ShowHelp(state.helpTopic, console);
    int length = 0;
    kit::KeyCode key = 0;
    int normalAttr = 0;  // take the value area's colour from the screen
    const kit::Text value =
        EnterField(state, console, state.record.Field(f), length, key, FieldUpperCase(f),
                   normalAttr, kEditAttr, FieldRow(f), kValueColumn);
    kit::SetFixed(state.record.Field(f), value);
    switch (key) {
      case kit::key::kUp:
        f = f == 1 ? kFieldCount : f - 1;
        break;
      case kit::key::kDown:
      case kit::key::kEnter:
        f = f == kFieldCount ? 1 : f + 1;
        break;
      case kit::key::kEsc:
        return;
      default:
        break;  // Tab, F1, other keys: the same field again
    }
  }
}

}  // namespace app
