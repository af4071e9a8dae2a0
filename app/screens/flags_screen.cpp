#include "app/screens/flags_screen.h"

#include <string_view>

#include "app/document/document.h"
#include "app/screens/palette.h"
#include "app/screens/screen_layout.h"
#include "kit/widgets/pick_list.h"

namespace app {
namespace {

// A band of two blank rows at the top and at the bottom, each closed toward the list by a row
// of half blocks; the list fills the rows between. A flag line is its check mark, a space
// and its description.
constexpr int kTopEdgeRow = kTitleRow + 2;
constexpr int kBottomEdgeRow = kStatusRow - 2;
constexpr int kListTop = kTopEdgeRow + 1;
constexpr int kListBottom = kBottomEdgeRow - 1;
constexpr int kListRows = kListBottom - kListTop + 1;
constexpr int kCheckColumn = 2;
constexpr int kDescriptionColumn = 4;
constexpr auto kLowerHalfBlock = static_cast<char>(220);  // in code page 437
constexpr auto kUpperHalfBlock = static_cast<char>(223);
constexpr int kHeadingRow = kTitleRow + 1;  // the top band's texts, on its lower row
// The list's keys, at the right of the bands.
constexpr char kSpaceHint[] = "Press SPACE to toggle";
constexpr char kEscHint[] = "Press ESC to quit";
// The column a text starts in to end in the last column but one.
constexpr int EndingBeforeLast(std::string_view text) {
  return kit::kColumns - static_cast<int>(text.size());
}

void DrawFlagsScreen(kit::Console& console, bool helpAvailable) {
  const int bands = PairAttribute(console, palette::kFlagsBars);
  const kit::Text blank(kit::kColumns, ' ');
  for (int row = kTitleRow; row < kTopEdgeRow; ++row) console.PutText(blank, row, 1, bands);
  console.PutText(kit::Text(kit::kColumns, kLowerHalfBlock), kTopEdgeRow, 1, bands);
  console.FillRect(kListTop, 1, kListBottom, kit::kColumns,
                   PairAttribute(console, palette::kFlagsList), ' ');
  console.PutText(kit::Text(kit::kColumns, kUpperHalfBlock), kBottomEdgeRow, 1, bands);
  for (int row = kBottomEdgeRow + 1; row <= kStatusRow; ++row)
    console.PutText(blank, row, 1, bands);
  console.PutText("Parlavine BBS Flags", kHeadingRow, kBarTextColumn, kit::kKeepAttr);
  console.PutText(kSpaceHint, kHeadingRow, EndingBeforeLast(kSpaceHint), kit::kKeepAttr);
  console.PutText(kEscHint, kStatusRow, EndingBeforeLast(kEscHint), kit::kKeepAttr);
  if (helpAvailable)
    console.PutText("Press F1 for help", kStatusRow, kBarTextColumn, kit::kKeepAttr);
}

// Switches the flag of entry i, unless the file has no room for it (numbered outside 1-40):
// that one is shown but only beeps.
void Switch(kit::Console& console, const FlagCatalogue& catalogue, FlagSet& flags, int i) {
  const int n = catalogue.Item(i).number;
  if (n < 1 || n > kFlagSlots) {
    console.Tone(kRefusedBeep.frequency, kRefusedBeep.ticks);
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
