#include "app/screens/board_list.h"

#include <algorithm>

#include "app/screens/board_find.h"
#include "app/screens/bottom_prompt.h"
#include "app/screens/palette.h"
#include "kit/text/cp437.h"
#include "kit/text/utf8.h"
#include "kit/widgets/pick_list.h"

namespace app {
namespace {

constexpr char kTitle[] = " Parlavine 2.00 board list";
constexpr int kPlaceEnd = 79;
constexpr int kPlaceStart = static_cast<int>(sizeof kTitle - 1) + 3;  // two blanks after it
constexpr int kHeadRow = 2;
constexpr int kListTop = 3;
constexpr int kListRows = 21;
constexpr int kBottomRow = 25;
constexpr char kStatus[] = " Enter edit  Ins new  / find  Esc leave";
constexpr char kHelpHint[] = "Press [F1] for help";
constexpr int kHelpHintColumn = 61;
constexpr char kNoBoards[] = " No boards here. Press [Ins] for a new one.";
constexpr char kNewPrompt[] = " New board's file name: ";
constexpr int kNameWidth = 40;
constexpr char kFindPrompt[] = " Find: ";
constexpr int kPatternWidth = 40;
constexpr int kRefusedTone = 4000;  // Hz, as for every refused key
constexpr int kRefusedTicks = 1;

// Where each column of a row starts and how many cells it has.
struct Column {
  int start;
  int width;
};
constexpr Column kNameColumn{2, 12};
constexpr Column kBbsColumn{15, 31};
constexpr Column kPhoneColumn{47, 20};
constexpr Column kBaudColumn{68, 6};
constexpr int kFlagsEnd = 79;

void Put(kit::Text& line, Column column, std::string_view text) {
  text = text.substr(0, static_cast<size_t>(column.width));
  line.replace(static_cast<size_t>(column.start - 1), text.size(), text);
}

const kit::Text kBlankBar(kit::kColumns, '\0');

std::string Boards(int count) {
  return std::to_string(count) + (count == 1 ? " board" : " boards");
}

void DrawTitle(kit::Console& console, const BoardListTitle& title, int count) {
  console.PutText(kBlankBar, 1, 1, palette::kBar);
  console.PutText(kTitle, 1, 1, palette::kBar);
  std::string tail = "  " + Boards(count);
  if (title.leftOut > 0) tail += " (" + std::to_string(title.leftOut) + " left out)";
  const long room = kPlaceEnd - kPlaceStart + 1 - static_cast<long>(tail.size());
  const kit::Text label =
      kit::ShortenMiddle(kit::Cp437FromUtf8(title.place), static_cast<size_t>(std::max(room, 0L))) +
      tail;
  console.PutText(label, 1, kPlaceEnd + 1 - static_cast<int>(label.size()), palette::kBar);
}

void DrawHeads(kit::Console& console) {
  console.FillRect(kHeadRow, 1, kHeadRow, kit::kColumns, palette::kFrame, ' ');
  console.PutText("File", kHeadRow, kNameColumn.start, kit::kKeepAttr);
  console.PutText("BBS system name", kHeadRow, kBbsColumn.start, kit::kKeepAttr);
  console.PutText("Telephone #1", kHeadRow, kPhoneColumn.start, kit::kKeepAttr);
  console.PutText("Baud", kHeadRow, kBaudColumn.start, kit::kKeepAttr);
  console.PutText("Flags", kHeadRow, kFlagsEnd - 4, kit::kKeepAttr);
}

void DrawStatus(kit::Console& console, bool helpHint) {
  console.PutText(kBlankBar, kBottomRow, 1, palette::kBar);
  console.PutText(kStatus, kBottomRow, 1, palette::kBar);
  if (helpHint) console.PutText(kHelpHint, kBottomRow, kHelpHintColumn, palette::kBar);
}

void DrawScreen(kit::Console& console, const BoardTable& boards, const BoardListTitle& title,
                bool helpHint) {
  DrawTitle(console, title, boards.Count());
  DrawHeads(console);
  console.FillRect(kListTop, 1, kListTop + kListRows - 1, kit::kColumns,
                   PairAttribute(console, palette::kFlagsList), ' ');
  if (boards.Count() == 0) console.PutText(kNoBoards, kListTop, 1, kit::kKeepAttr);
  console.FillRect(kListTop + kListRows, 1, kBottomRow - 1, kit::kColumns, 7, ' ');
  DrawStatus(console, helpHint);
}

// The key the list ended on: an empty list reads keys itself, as the pick list shows nothing.
kit::PickResult ReadChoice(kit::Console& console, kit::PickList& list, const kit::PickItems& items,
                           int start) {
  if (items.count > 0) return list.Run(console, items, start);
  for (;;) {
    const kit::InputEvent e = console.ReadEvent();
    if (e.IsTypedKey()) return {e.key, 0, false};
  }
}

// A name a new board may take: something typed, and a file of the list's folder itself.
bool IsFileName(const kit::Text& name) {
  return !name.empty() && name.find('/') == kit::Text::npos;
}

// The typed name in UTF-8, the way the list shows names: the PC's characters above 127 (é
// typed in a UTF-8 terminal arrives as 130) as the characters they are.
std::string Utf8Name(const kit::Text& typed) {
  std::string name;
  for (const char c : typed) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 128)
      name.push_back(c);
    else
      kit::AppendUtf8(name, kit::Cp437Unicode(code));
  }
  return name;
}

}  // namespace

kit::Text BoardLine(const BoardTable& boards, int i) {
  kit::Text line(kit::kColumns, ' ');
  Put(line, kNameColumn,
      kit::ShortenMiddle(kit::Cp437FromUtf8(boards.Name(i)),
                         static_cast<size_t>(kNameColumn.width)));
  Put(line, kBbsColumn, boards.Field(i, 1));
  Put(line, kPhoneColumn, boards.Field(i, 2));
  Put(line, kBaudColumn, boards.Field(i, 3));
  const std::string flags = std::to_string(boards.FlagsOn(i));
  line.replace(static_cast<size_t>(kFlagsEnd) - flags.size(), flags.size(), flags);
  return line;
}

BoardListChoice BoardList::Run(kit::Console& console, const BoardTable& boards,
                               const BoardListTitle& title, int startBoard, ScreenKeys& keys,
                               const NameTaken& nameTaken) {
  DrawScreen(console, boards, title, keys.HelpHint());
  kit::PickList list({.rowsPerColumn = kListRows,
                      .columnsPerPage = 1,
                      .columnGap = 0,
                      .topRow = kListTop,
                      .leftColumn = 1,
                      .normalAttr = PairAttribute(console, palette::kFlagsList),
                      .highlightAttr = PairAttribute(console, palette::kFlagsHighlight),
                      .actionCell = 0});
  // Rows are built only for the rows being drawn.
  const kit::PickItems items{boards.Count(), [&](int i) { return BoardLine(boards, i); }};
  int bar = boards.Count() > 0 ? std::clamp(startBoard, 1, boards.Count()) : 0;
  for (;;) {
    const kit::PickResult picked = ReadChoice(console, list, items, bar);
    bar = picked.item;
    if (picked.clicked) return {BoardListChoice::Action::kOpen, bar, {}};
    const kit::KeyCode key = keys.RunFunctionKey(console, picked.key);
    switch (key) {
      case kit::key::kNone:
        return {BoardListChoice::Action::kReread, bar, {}};
      case kit::key::kEsc:
        return {BoardListChoice::Action::kLeave, bar, {}};
      case kit::key::kEnter:
        if (bar > 0) return {BoardListChoice::Action::kOpen, bar, {}};
        break;
      case kit::key::kIns: {
        const std::optional<kit::Text> name =
            AskOnBottomRow(console,
                           {kNewPrompt, kNameWidth,
                            [&](const kit::Text& typed) {
                              return IsFileName(typed) && !nameTaken(Utf8Name(typed));
                            }},
                           keys);
        if (name) return {BoardListChoice::Action::kCreate, bar, Utf8Name(*name)};
        DrawStatus(console, keys.HelpHint());
        break;
      }
      case '/':
      case kit::key::kF3:
        bar = Find(console, boards, bar, key == '/' || pattern_.empty(), keys);
        break;
      default:
        break;
    }
  }
}

int BoardList::Find(kit::Console& console, const BoardTable& boards, int after, bool ask,
                    ScreenKeys& keys) {
  if (ask) {
    const std::optional<kit::Text> pattern =
        AskOnBottomRow(console, {kFindPrompt, kPatternWidth, nullptr}, keys);
    DrawStatus(console, keys.HelpHint());
    if (!pattern || pattern->empty()) return after;
    pattern_ = *pattern;
  }
  const int found = FindBoard(boards, after, pattern_);
  if (found != 0) return found;
  console.Tone(kRefusedTone, kRefusedTicks);
  return after;
}

}  // namespace app
