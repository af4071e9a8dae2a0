// The flags list with a large catalogue: building it, and the page redraw of one Down key.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/formats/catalogue_reader.h"
#include "app/screens/flags_screen.h"
#include "kit/widgets/pick_list.h"
#include "support/scripted_backend.h"

namespace {

constexpr int kRecords = 100000;

// A catalogue of `records` records in a scratch directory, removed at exit.
class Catalogue {
 public:
  explicit Catalogue(int records) {
    std::string pattern = (std::filesystem::temp_directory_path() / "plv-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    path_ = dir_ + "/BBSFLAGS";
    std::ofstream out(path_, std::ios::binary);
    out << "Number,Flag,Level,Description\r\n";
    for (int n = 1; n <= records; ++n)
      out << n << ',' << (n % 40 + 1) << ",0,\"Ask /NOVICE users of @ENTRY$(2) about flag " << n
          << "\"\r\n";
  }
  ~Catalogue() { std::filesystem::remove_all(dir_); }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
};

// Linear in the catalogue's size: ten times the records, ten times the time.
void BM_LoadFlagCatalogue(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const Catalogue catalogue(records);
  for (auto _ : state) {
    app::FlagCatalogue list = app::LoadFlagCatalogue({catalogue.path()});
    benchmark::DoNotOptimize(&list);
    if (list.Count() != records) state.SkipWithError("the catalogue did not read back whole");
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_LoadFlagCatalogue)->Arg(10000)->Arg(kRecords)->Unit(benchmark::kMillisecond);

// One Down on the last slot of a page near the end of the list: the list scrolls and redraws
// its page. The list's length (1,000 or 100,000 items) should not matter. Each iteration opens the
// list (one draw), acts on Down (one draw) and ends on Esc; the console shows the grid before each
// of the two key reads.
void BM_DownPastThePage(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  app::FlagCatalogue catalogue;
  app::FlagSet flags;
  for (int n = 1; n <= count; ++n) {
    catalogue.Add(n, "Flag " + std::to_string(n));
    if (n % 3 == 0) flags.Set(n);
  }
  const kit::PickItems items{count, [&](int i) { return app::FlagLine(catalogue, flags, i); }};
  kit::ScriptedBackend backend;
  kit::Console console(backend);
  kit::PickList list({.rowsPerColumn = 19,
                      .columnsPerPage = 1,
                      .columnGap = 1,
                      .topRow = 4,
                      .leftColumn = 1,
                      .normalAttr = 112,
                      .highlightAttr = 15});
  const int lastSlotOfAPage = 19 * (count / 19 - 1) + 19;
  for (auto _ : state) {
    backend.Type({kit::key::kDown, kit::key::kEsc});
    const kit::PickResult picked = list.Run(console, items, lastSlotOfAPage);
    if (picked.item != lastSlotOfAPage + 1) state.SkipWithError("the bar did not move");
    backend.presented.clear();
  }
}
BENCHMARK(BM_DownPastThePage)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
