// The board list's table of 10,000 boards: the bytes it holds a board, and a find that
// matches nothing (every name and field of every board looked at: the slowest find).
#include <benchmark/benchmark.h>

#include <string>

#include "app/document/board_table.h"
#include "app/screens/board_find.h"

namespace {

constexpr int kBoards = 10000;

// Boards with every field set, as board_list_cost.py writes them.
app::BoardTable FullTable(int count) {
  app::BoardTable table;
  for (int n = 1; n <= count; ++n) {
    app::EntryRecord record;
    const std::string number = std::to_string(n);
    const std::string values[app::kFieldCount] = {"The Night Owl Board of Example Town " + number,
                                                  "1-555-" + number,
                                                  "28800",
                                                  "1-555-0" + number,
                                                  "9600",
                                                  "1-555-1" + number,
                                                  "2400",
                                                  "",
                                                  "",
                                                  "Y",
                                                  "QWK OPEN BOARD" + number,
                                                  "1",
                                                  "2",
                                                  "SCRIPT",
                                                  "12",
                                                  "99"};
    for (int f = 1; f <= app::kFieldCount; ++f)
      kit::SetFixed(record.Field(f), values[static_cast<size_t>(f - 1)]);
    app::FlagSet flags;
    flags.Set(n % 40 + 1);
    table.Add("B" + std::to_string(100000 + n) + ".DIR", 0, record, flags);
  }
  table.ShrinkToFit();
  return table;
}

// The goal is under 300 B a board for what the list shows and searches.
void BM_BoardTableBytesPerBoard(benchmark::State& state) {
  for (auto _ : state) {
    app::BoardTable table = FullTable(kBoards);
    benchmark::DoNotOptimize(&table);
    state.counters["bytes_per_board"] =
        static_cast<double>(table.BytesHeld()) / static_cast<double>(table.Count());
  }
  state.SetItemsProcessed(state.iterations() * kBoards);
}
BENCHMARK(BM_BoardTableBytesPerBoard)->Unit(benchmark::kMillisecond);

void BM_FindBoardMatchingNothing(benchmark::State& state) {
  const app::BoardTable table = FullTable(kBoards);
  const kit::Text pattern = "no?such";
  for (auto _ : state) {
    const int found = app::FindBoard(table, 1, pattern);
    if (found != 0) state.SkipWithError("a board matched");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kBoards);
}
BENCHMARK(BM_FindBoardMatchingNothing)->Unit(benchmark::kMillisecond);

}  // namespace
