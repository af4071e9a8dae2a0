#include "app/screens/enter_field.h"

#include "app/document/field_table.h"
#include "kit/widgets/line_editor.h"

namespace app {
namespace {

// Keys after which the user stays in the field: its edges, and a key the run used up.
bool StaysInField(kit::KeyCode key) {
  return key == kit::key::kNone || key == kit::key::kBackspace || key == kit::key::kLeft ||
         key == kit::key::kRight;
}

}  // namespace

FieldResult EnterField(kit::Console& console, const kit::Text& text, const FieldOptions& options,
                       ScreenKeys& keys) {
  kit::EditLineOptions line{
      .row = options.row,
      .col = options.col,
      .capitals = options.capitals,
      .refused = kit::Text(kCodesNoFieldHolds),
      .normalAttr = options.normalAttr.value_or(console.At(options.row, options.col).attr),
      .editAttr = options.editAttr,
      .cursorCol = options.cursorCol > 0 ? options.cursorCol : options.col,
      .mouseEnds = options.mouseEnds,
      .restOfPastedLine = options.restOfPastedLine,
      .dropPaste = options.dropPaste,
      .pasteDropped = options.pasteDropped,
  };
  kit::Text value = text;
  kit::EditLineResult edit;
  bool filledByPaste = false;
  do {
    console.ShowCursor();
    edit = kit::EditLine(console, value, line);
    console.HideCursor();
    // The field starts again with the cursor where it was; a toggled insert mode falls back
    // to overwrite, the mode every field starts in.
    line.cursorCol = edit.cursorCol;
    if (edit.mouse)
      return {kit::TrimRight(value),
              kit::key::kNone,
              edit.length,
              edit.mouse,
              false,
              edit.cursorCol,
              false};
    // A character that filled the last cell acts as Enter; a trailing NUL makes the lengths
    // differ and lets the character through.
    filledByPaste = false;
    if (static_cast<int>(kit::TrimRight(value).size()) == edit.length && edit.key > 31 &&
        edit.key < 256) {
      edit.key = kit::key::kEnter;
      filledByPaste = edit.pasted;
    }
    // Only the field's first edit follows the field before.
    line.restOfPastedLine = line.dropPaste = false;
    edit.key = keys.RunFunctionKey(console, edit.key);
  } while (StaysInField(edit.key));
  const bool pastedBreak = edit.pasted && edit.key == kit::key::kEnter && !filledByPaste;
  return {kit::TrimRight(value), edit.key,       edit.length, std::nullopt,
          filledByPaste,         edit.cursorCol, pastedBreak};
}

}  // namespace app
