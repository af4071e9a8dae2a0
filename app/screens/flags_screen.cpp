#include "app/screens/flags_screen.h"

#include "app/document/document.h"
#include "app/screens/palette.h"
#include "kit/widgets/pick_list.h"

namespace app {
namespace {

// The list fills the rows between the bands (rows 3 and 23); a flag line is its check mark, a
// space and its description.
constexpr int kListTop = 4;
constexpr int kListBottom = 22;
constexpr int kListRows = kListBottom - kListTop + 1;
constexpr int kCheckColumn = 2;
constexpr int kDescriptionColumn = 4;
constexpr int kRefusedTone = 4000;  // Hz, for a flag that cannot be switched on
constexpr int kRefusedTicks = 1;

void DrawFlagsScreen(kit::Console& console, bool helpAvailable) {
  const int bands = PairAttribute(console, palette::kFlagsBars);
  const kit::Text blank(kit::kColumns, ' ');
  console.PutText(blank, 1, 1, bands);
  console.PutText(blank, 2, 1, bands);
  console.PutText(kit::Text(kit::kColumns, static_cast<char>(220)), 3, 1, bands);
  console.FillRect(kListTop, 1, kListBottom, kit::kColumns,
                   PairAttribute(console, palette::kFlagsList), ' ');
  console.PutText(kit::Text(kit::kColumns, static_cast<char>(223)), 23, 1, bands);
  console.PutText(blank, 24, 1, bands);
  console.PutText(blank, 25, 1, bands);
  console.PutText("Parlavine BBS Flags", 2, 2, kit::kKeepAttr);
  console.PutText("Press SPACE to toggle", 2, 59, kit::kKeepAttr);
  console.PutText("Press ESC to quit", 25, 63, kit::kKeepAttr);
  if (helpAvailable) console.PutText("Press F1 for help", 25, 2, kit::kKeepAttr);
}

// Switches the flag of entry i, unless the file has no room for it (numbered outside 1-40):
// that one is shown but only beeps.
void Switch(kit::Console& console, const FlagCatalogue& catalogue, FlagSet& flags, int i) {
  const int n = catalogue.Item(i).number;
  if (n < 1 || n > kFlagSlots) {
    console.Tone(kRefusedTone, kRefusedTicks);
    return;
  }
  if (flags.IsSet(n))
    flags.Clear(n);
  else
    flags.Set(n);
}

}  // namespace

kit::Text FlagLine(const FlagCatalogue& catalogue, const FlagSet& flags, int i) {
  kit::Text line(kFlagLineWidth, ' ');
  if (flags.IsSet(catalogue.Item(i).number)) line[kCheckColumn - 1] = static_cast<char>(kCheckMark);
  const std::string_view description = catalogue.Description(i);
  line.replace(kDescriptionColumn - 1, description.size(), description);
  return line;
}

void RunFlagsScreen(kit::Console& console, const FlagCatalogue& catalogue, FlagSet& flags,
                    ScreenKeys& keys) {
  if (catalogue.Empty()) return;
  DrawFlagsScreen(console, keys.HelpHint());

  kit::PickList list({.rowsPerColumn = kListRows,
                      .columnsPerPage = 1,
                      .columnGap = 1,
                      .topRow = kListTop,
                      .leftColumn = 1,
                      .normalAttr = PairAttribute(console, palette::kFlagsList),
                      .highlightAttr = PairAttribute(console, palette::kFlagsHighlight),
                      .actionCell = kCheckColumn});
  // Lines are built only for the rows being drawn, from the flags as they are now.
  const kit::PickItems items{catalogue.Count(),
                             [&](int i) { return FlagLine(catalogue, flags, i); }};
  int start = 1;
  for (;;) {
    const kit::PickResult picked = list.Run(console, items, start);
    if (picked.clicked) {  // on the bar or on the check column: switched as by Space
      Switch(console, catalogue, flags, picked.item);
      start = picked.item;
      continue;
    }
    const kit::KeyCode key = keys.RunFunctionKey(console, picked.key);
    if (key == kit::key::kEsc) return;
    // Space and F1 keep the bar where it was; any other key puts it back on the last item
    // that one of them left it on.
    if (key == kit::key::kSpace) Switch(console, catalogue, flags, picked.item);
    if (key == kit::key::kSpace || key == kit::key::kF1) start = picked.item;
  }
}

}  // namespace app
