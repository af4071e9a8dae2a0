// One grid-to-terminal flush through the real terminal backend, on a pseudo-terminal of 80x25
// whose other end is drained by a thread: a single changed cell (a typed character) and a
// whole screen changed. Bytes per flush are counted beside the time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "kit/backend.h"
#include "kit/screen.h"
#include "kit/terminal_backend.h"

namespace {

// Puts a fresh pty's terminal end on stdin and stdout for the lifetime of the object, and
// reads and counts everything written to it so writes never block.
class PtyOnStdio {
 public:
  PtyOnStdio() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    winsize size{};
    size.ws_row = kit::kRows;
    size.ws_col = kit::kColumns;
    ioctl(slave, TIOCSWINSZ, &size);
    std::fflush(stdout);
    savedIn_ = dup(STDIN_FILENO);
    savedOut_ = dup(STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    drain_ = std::thread([this] { Drain(); });
    ok_ = true;
  }
  ~PtyOnStdio() {
    if (ok_) {
      std::fflush(stdout);
      dup2(savedIn_, STDIN_FILENO);
      dup2(savedOut_, STDOUT_FILENO);
      close(savedIn_);
      close(savedOut_);
      stop_ = true;
      drain_.join();
    }
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return ok_; }
  // Bytes the terminal has received so far, once the output has come to rest.
  long SettledBytes() const {
    long last = -1;
    while (last != bytes_.load()) {
      last = bytes_.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return last;
  }

 private:
  void Drain() {
    char buffer[1 << 16];
    while (!stop_) {
      pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 10) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) bytes_ += n;
    }
  }

  int master_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
  bool ok_ = false;
  std::atomic<bool> stop_ = false;
  std::atomic<long> bytes_ = 0;
  std::thread drain_;
};

// A screen like the entry screen's: bands of colour, text, box lines and a visible cursor.
kit::Screen BusyScreen(int variant) {
  static constexpr char kText[] =
      "Telephone #1......... 555-0100  Baud rate 33600 \xB3 \xC4\xC4\xDA";
  kit::Screen screen;
  for (int i = 0; i < kit::kCellCount; ++i) {
    const int row = i / kit::kColumns;
    screen.cells[static_cast<size_t>(i)].ch =
        static_cast<std::uint8_t>(kText[(i + variant) % (sizeof kText - 1)]);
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
  PtyOnStdio pty;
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
  backend->Present(BusyScreen(0));  // starts curses and paints everything once
  const long before = pty.SettledBytes();
  long n = 0;
  for (auto _ : state) body(*backend, n++);
  const long sent = pty.SettledBytes() - before;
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
  });
}
BENCHMARK(BM_PresentOneTypedCell)->Unit(benchmark::kMicrosecond);

// Every cell changes: text, colours and line glyphs alike.
void BM_PresentWholeScreen(benchmark::State& state) {
  const kit::Screen screens[2] = {BusyScreen(1), BusyScreen(2)};
  RunOnTerminal(state,
                [&screens](kit::Backend& backend, long i) { backend.Present(screens[i % 2]); });
}
BENCHMARK(BM_PresentWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
