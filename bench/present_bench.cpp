// One grid-to-terminal flush through the real terminal backend, on a pseudo-terminal of 80x25
// whose other end is drained by a thread: a single changed cell (a typed character) and a
// whole screen changed. Bytes per flush are counted beside the time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "kit/console/backend.h"
#include "kit/console/screen.h"
#include "kit/terminal/terminal.h"
#include "support/pty_on_stdio.h"

namespace {

// A screen like the entry screen's: bands of colour, text, box lines and a visible cursor.
kit::Screen BusyScreen(int variant) {
  static constexpr char kText[] =
      "Telephone #1......... 555-0100  Baud rate 33600 \xB3 \xC4\xC4\xDA";
  kit::Screen screen;
  for (int i = 0; i < kit::kCellCount; ++i) {
    const int row = i / kit::kColumns;
    screen.cells[static_cast<size_t>(i)].ch =
        static_cast<std::uint8_t>(kText[static_cast<size_t>(i + variant) % (sizeof kText - 1)]);
    screen.cells[static_cast<size_t>(i)].attr =
        static_cast<std::uint8_t>(row % 3 == 0   ? 0x1E
                                  : row % 3 == 1 ? 0x70
                                                 : 0x1F + variant);
  }
  screen.cursor.row = 5;
  screen.cursor.col = 30;
  return screen;
}

// Runs body(backend, iteration) per iteration on a started terminal backend and reports the
// bytes each flush sent.
template <typename Body>
void RunOnTerminal(benchmark::State& state, Body body) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  test_support::PtyOnStdio pty;
  if (!pty.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::string error;
  std::unique_ptr<kit::Backend> backend = kit::MakeTerminalBackend(error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  backend->Present(BusyScreen(0));  // takes the terminal and paints everything once
  backend->Flush();
  const long before = static_cast<long>(pty.Settled().size());
  long n = 0;
  for (auto _ : state) body(*backend, n++);
  const long sent = static_cast<long>(pty.Settled().size()) - before;
  backend->Close();
  state.counters["bytes_per_flush"] = static_cast<double>(sent) / static_cast<double>(n);
}

// A typed character: one cell changes and the cursor moves one cell right.
void BM_PresentOneTypedCell(benchmark::State& state) {
  kit::Screen screen = BusyScreen(0);
  RunOnTerminal(state, [&screen](kit::Backend& backend, long i) {
    kit::Cell& cell = screen.cells[static_cast<size_t>(kit::Screen::Index(5, 30))];
    cell.ch = (i % 2 == 0) ? 'a' : 'b';
    cell.attr = 0x70;
    screen.cursor.col = 31;
    backend.Present(screen);
    backend.Flush();
  });
}
BENCHMARK(BM_PresentOneTypedCell)->Unit(benchmark::kMicrosecond);

// Every cell changes: text, colours and line glyphs alike.
void BM_PresentWholeScreen(benchmark::State& state) {
  const kit::Screen screens[2] = {BusyScreen(1), BusyScreen(2)};
  RunOnTerminal(state, [&screens](kit::Backend& backend, long i) {
    backend.Present(screens[i % 2]);
    backend.Flush();
  });
}
BENCHMARK(BM_PresentWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
