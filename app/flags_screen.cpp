/*
 * Turns the flag catalogue into a list on a framed screen and switches check marks until Esc.
 * RunFlagsScreen has BuildFlagList fill state.flagList, draws the frame once, then loops: the pick
 * list hands back a key and an item, and the key decides what happens. Space changes only the mark
 * in the item's text; state.flags is read while building and not written here.
 */
#include "app/flags_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/file_exists.h"
#include "app/flag_catalogue.h"
#include "app/function_keys.h"
#include "app/text_reader.h"
#include "kit/pick_list.h"

namespace app {
namespace {

constexpr int kMinBlock = 256;
constexpr std::size_t kCountBlock = 2048;
constexpr int kListTop = 4;
constexpr int kListRows = 19;

void DrawFlagsScreen(kit::Console& console, bool helpAvailable) {
  const int bar = console.ColorOrMono(31, 112);
  const kit::Text blank(kit::kColumns, ' ');
  console.PutText(blank, 1, 1, bar);
  console.PutText(blank, 2, 1, bar);
  console.PutText(kit::Text(kit::kColumns, static_cast<char>(220)), 3, 1, bar);
  // Rows 4 to 22 (4 + 19 - 1), exactly between the edge rows 3 and 23.
  console.FillRect(kListTop, 1, kListTop + kListRows - 1, kit::kColumns,
                   console.ColorOrMono(112, 15), ' ');
  console.PutText(kit::Text(kit::kColumns, static_cast<char>(223)), 23, 1, bar);
  console.PutText(blank, 24, 1, bar);
  console.PutText(blank, 25, 1, bar);
  console.PutText("Parlavine BBS Flags", 2, 2, kit::kKeepAttr);
  console.PutText("Press SPACE to toggle", 2, 59, kit::kKeepAttr);
  console.PutText("Press ESC to quit", 25, 63, kit::kKeepAttr);
  if (helpAvailable) console.PutText("Press F1 for help", 25, 2, kit::kKeepAttr);
}

void ToggleMark(FlagItem& item) {
  // Columns count from 1, so this is the character MakeFlagItem sets as line[1].
  const bool checked = kit::CharAt(item, 2) == kCheckMark;
  kit::OverwriteAt(item, 2, 1, kit::Text(1, checked ? ' ' : static_cast<char>(kCheckMark)));
}

}  // namespace

int CountLines(const std::string& name, kit::Text& buffer) {
  if (name.empty()) return -1;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return -1;
  if (buffer.size() < kMinBlock) {
    std::fclose(file);
    return -1;
  }
  int count = 0;
  bool readAny = false;
  int lastNotLf = -1;  // the last byte that is not LF, or -1 while there is none
  while (true) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    count += static_cast<int>(std::count(buffer.data(), buffer.data() + got, '\r'));
    // Steps back over trailing LFs only. A block of nothing but LFs keeps the earlier block's
    // value, so a CR LF pair split between two blocks still ends in CR.
    for (std::size_t i = got; i > 0; --i) {
      if (buffer[i - 1] != '\n') {
        lastNotLf = static_cast<unsigned char>(buffer[i - 1]);
        break;
      }
    }
    readAny = readAny || got > 0;
    // A short block means the end or an error; ferror below tells which.
    if (got < buffer.size()) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return -1;
  if (!readAny) return 0;
  // A last line without CR is a line too; a file of LFs alone counts as one line.
  if (lastNotLf != '\r') ++count;
  return count;
}

FlagList BuildFlagList(const std::string& catalogueName, const FlagSet& flags) {
  if (!FileExists(catalogueName)) return {};
  kit::Text buffer(kCountBlock, '\0');
  // Only sizes the reservation: 41 lines promise 40 records after the header, while -1, 0 or 1
  // give a hint of 0.
  const int lines = CountLines(catalogueName, buffer);
  TextReader reader(catalogueName);
  return ReadFlagCatalogue(reader, flags, lines > 1 ? static_cast<std::size_t>(lines - 1) : 0);
}

void RunFlagsScreen(AppState& state, kit::Console& console) {
  state.flagList = BuildFlagList(state.programDir + "BBSFLAGS", state.flags);
  // A reference, so marks toggled below stay in state.flagList after Esc.
  std::vector<FlagItem>& items = state.flagList.items;
  if (items.empty()) return;
  DrawFlagsScreen(console, state.helpAvailable);

  const int normal = console.ColorOrMono(112, 15);
  const int highlight = console.ColorOrMono(15, 112);
  kit::PickList list;
  // Updated only on Space and F1; after another key the next run gets the older value.
  int remembered = 1;
  kit::KeyCode key = 0;
  while (key != kit::key::kEsc) {
    int item = state.flagList.Count();  // the list hands back the item under the bar here
    key = 0;
    list.Run(console, items, remembered, item, key, normal, highlight, kListRows, 1, 1, kListTop,
             1);
    HandleGlobalKey(state, console, key);
    if (key == kit::key::kSpace) {
      ToggleMark(items[static_cast<std::size_t>(item - 1)]);
      remembered = item;
    } else if (key == kit::key::kF1) {
      remembered = item;
    }
  }
}

}  // namespace app
