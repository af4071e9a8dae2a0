// Runs the board list in-process over a fuzzer-chosen table of boards and key sequence, and
// checks find on its own. After each key: the bar is on one of the page's rows when there are
// boards, and the cursor on the screen. After each choice: the board named is one of the
// table's (0 only without boards), a new name is a file name that was free. Find: the board it
// gives matches, and no board between the start and it does; 0 only when none matches.
//
// Input: the first byte is the number of boards (mod 64), then for each board a name and its
// sixteen fields as strings (FuzzedDataProvider's), a byte of flags, then a pattern for the
// check of find, then the keys: bytes 0-23 stand for the keys the list acts on (see KeyFor),
// every other byte is that character code.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/document/board_table.h"
#include "app/screens/board_find.h"
#include "app/screens/board_list.h"
#include "app/screens/palette.h"
#include "kit/console/backend.h"
#include "kit/console/console.h"

namespace {

#define Require(condition)                                                     \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "board_list_fuzz: check failed: %s\n", #condition); \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

kit::KeyCode KeyFor(std::uint8_t byte) {
  using namespace kit::key;
  static const kit::KeyCode table[24] = {
      kEsc, kEnter, kUp,    kDown, kPgUp,      kPgDn, kHome, kEnd, kIns, kF3,  '/', kF1,
      kF5,  kLeft,  kRight, kTab,  kBackspace, kDel,  '?',   'a',  'A',  0x82, 26,  kSpace};
  return byte < 24 ? table[byte] : static_cast<kit::KeyCode>(byte);
}

// F5 is a key the run uses up, as its shell would be; every other key comes back.
class FuzzKeys final : public app::ScreenKeys {
 public:
  bool HelpHint() const override { return true; }
  kit::KeyCode RunFunctionKey(kit::Console&, kit::KeyCode key) override {
    return key == kit::key::kF5 ? kit::key::kNone : key;
  }
};

// Events from the input, then Esc: enough of them leave any question and then the list.
class FuzzBackend : public kit::Backend {
 public:
  FuzzBackend(std::vector<kit::InputEvent> events, int boards)
      : events_(std::move(events)), boards_(boards) {}
  bool HasColors() override { return true; }
  void Present(const kit::Screen& screen) override {
    const kit::CursorState& cursor = screen.cursor;
    Require(cursor.row >= 1 && cursor.row <= kit::kRows && cursor.col >= 1 &&
            cursor.col <= kit::kColumns);
    // On the list itself (not at a question), the bar is on exactly one row when there are
    // boards, and the cursor on it.
    if (screen.At(25, 2).ch != 'E') return;
    int bars = 0;
    for (int row = 3; row <= 23; ++row)
      bars += screen.At(row, 40).attr == app::palette::kFlagsHighlight.color ? 1 : 0;
    Require(bars == (boards_ > 0 ? 1 : 0));
    if (boards_ > 0) Require(screen.At(cursor.row, 40).attr == app::palette::kFlagsHighlight.color);
  }
  kit::InputEvent ReadEvent() override {
    if (next_ < events_.size()) return events_[next_++];
    Require(++endingKeys_ <= 4);
    return kit::InputEvent::Key(kit::key::kEsc);
  }
  bool EventWaiting() override { return false; }
  void Tone(int, int) override {}
  void Release() override {}
  void Reclaim() override {}
  void Close() override {}
  void Refill() { endingKeys_ = 0; }
  bool Done() const { return next_ >= events_.size(); }

 private:
  std::vector<kit::InputEvent> events_;
  size_t next_ = 0;
  int boards_;
  int endingKeys_ = 0;
};

void CheckFind(const app::BoardTable& table, int after, const kit::Text& pattern) {
  const int found = app::FindBoard(table, after, pattern);
  const int count = table.Count();
  Require(found >= 0 && found <= count);
  for (int step = 1; step <= count; ++step) {
    const int i = (after - 1 + step) % count + 1;
    if (i == found) {
      Require(app::BoardMatches(table, i, pattern));
      return;
    }
    Require(!app::BoardMatches(table, i, pattern));
  }
  Require(found == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int count = input.ConsumeIntegral<std::uint8_t>() % 64;
  app::BoardTable table;
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::string name = input.ConsumeRandomLengthString(300);
    app::EntryRecord record;
    for (int f = 1; f <= app::kFieldCount; ++f)
      kit::SetFixed(record.Field(f), input.ConsumeRandomLengthString(60));
    app::FlagSet flags;
    const std::uint8_t bits = input.ConsumeIntegral<std::uint8_t>();
    for (int n = 1; n <= 8; ++n)
      if (bits & (1u << (n - 1))) flags.Set(n * 5);
    table.Add(name, 0, record, flags);
    names.insert(name);
  }
  const kit::Text pattern = input.ConsumeRandomLengthString(10);
  if (count > 0) CheckFind(table, input.ConsumeIntegralInRange(0, count), pattern);

  std::vector<kit::InputEvent> events;
  while (input.remaining_bytes() > 0)
    events.push_back(kit::InputEvent::Key(KeyFor(input.ConsumeIntegral<std::uint8_t>())));
  FuzzBackend backend(std::move(events), count);
  kit::Console console(backend);
  FuzzKeys keys;
  app::BoardList list;
  int bar = 1;
  for (;;) {
    const app::BoardListChoice choice =
        list.Run(console, table, {"fuzz", 0}, bar, keys,
                 [&](const std::string& name) { return names.count(name) > 0; });
    Require(choice.board >= (count > 0 ? 1 : 0) && choice.board <= count);
    if (choice.action == app::BoardListChoice::Action::kCreate)
      Require(!choice.name.empty() && choice.name.find('/') == std::string::npos &&
              names.count(choice.name) == 0);
    if (choice.action == app::BoardListChoice::Action::kLeave && backend.Done()) break;
    backend.Refill();
    bar = choice.board;
  }
  return 0;
}
