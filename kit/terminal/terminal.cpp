// The backend on a real terminal. Output is rendered here from terminfo's capabilities: each
// frame is the difference between the grid and what the terminal shows, sent in one write.
// Keys are read from the tty and decoded by KeyDecoder, so every common form of a key works
// whatever TERM says and a lone Esc arrives after a short wait. Keys already waiting are
// handled before the next frame is drawn, so typed-ahead keys cost one frame, not one each.
#include "kit/terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "kit/posix/write_all.h"
#include "kit/terminal/caps/grid_fit.h"
#include "kit/terminal/caps/terminfo_caps.h"
#include "kit/terminal/input/input_modes.h"
#include "kit/terminal/input/key_decoder.h"
#include "kit/terminal/output/render.h"
#include "kit/terminal/output/style.h"
#include "kit/terminal/signals.h"

namespace kit {
namespace {

// Shown while the terminal is too small for the grid; the size is the least that will do.
constexpr char kSmallNotice[] = "Please resize the terminal to %dx%d";
constexpr char kSmallNoticeKeys[] = "Ctrl-C quits, Ctrl-Z suspends";

// The tty modes while the program owns the terminal: every key as it is typed (Ctrl-C,
// Ctrl-S, Ctrl-Q and Ctrl-Z too, and Enter as 13), and output sent as it is, so that a line
// feed only moves down.
termios ProgramModes(const termios& shell) {
  termios raw = shell;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// How long the release of a press that ends the program's turn may take to come: a quick click
// sends both at once, a slower one within this.
constexpr int kReleaseWaitMs = 100;

struct TerminalFacts {
  ColorDepth depth = ColorDepth::kMono;
  std::string codeset;  // the locale's character set
  int loneEscapeWaitMs = kLoneEscapeWaitMs;
  InputModes modes;  // bracketed paste and mouse reports
};

// Clears the screen and puts the cursor at the top left.
std::string ClearAndHome(const TerminfoCaps& caps) {
  if (!caps.clear.empty()) return caps.clear;
  return Param(caps.cup, 0, 0) + caps.clearToEnd;
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(TerminfoCaps caps, const TerminalFacts& facts)
      : caps_(std::move(caps)),
        facts_(facts),
        decoder_(facts.codeset, facts.loneEscapeWaitMs),
        renderer_(caps_, facts.depth, facts.codeset) {
    for (const auto& [bytes, code] : caps_.keys) decoder_.AddSequence(bytes, code);
  }
  ~TerminalBackend() override { Close(); }

  bool HasColors() override { return facts_.depth != ColorDepth::kMono; }
  void SetSpareRow(int row) override;
  void Present(const Screen& screen) override;
  void Flush() override;
  InputEvent ReadEvent() override;
  bool EventWaiting() override;
  void Tone(int frequency, int ticks) override;
  void Release() override;
  void Reclaim() override;
  void Close() override;
  void SetEndHandler(std::function<void(int)> handler) override {
    endHandler_ = std::move(handler);
  }

 private:
  enum class State { kNotStarted, kActive, kReleased, kClosed };

  void Start();
  // Brings the terminal up to date with the events noted by the signal handlers.
  void HandleSignals();
  void UpdateSize();
  // True when the tty has input not read yet.
  bool TtyHasInput();
  // Draws the pending frame (the grid, or the notice when the terminal is too small) and
  // extra bytes after it, in one write.
  void Draw(const std::string& extra = std::string());
  void AppendNotice(std::string& out);
  // Gives the terminal back: no paste or mouse reports, the grid cleared with the cursor at the
  // top left (what a terminal without an alternate screen keeps), visible cursor, the
  // terminal's own cursor style and screen, normal tty modes. With mouse reports on, the
  // release of a press the program acted on is taken first (takeRelease), and input not read
  // is discarded, so that no report reaches the next program.
  void Leave(bool takeRelease = true);
  // Waits up to kReleaseWaitMs for the release of the last press given.
  void TakeRelease();
  // Reads what the tty has; ends the process when the terminal is gone.
  void ReadInput();
  // Takes the next decoded event and gives it in grid terms when the program has a use for
  // it: paste markers are spent (the keys carry the mark), and nothing is given while the
  // grid cannot be seen.
  std::optional<InputEvent> TakeUsable();
  // Acts on the keys a terminal in its normal mode acts on itself: Ctrl-Z suspends, and while
  // the grid cannot be seen Ctrl-C ends the run; true when the key was one of them.
  bool TerminalKey(const InputEvent& event);
  [[noreturn]] void End(int sig);

  TerminfoCaps caps_;
  TerminalFacts facts_;
  KeyDecoder decoder_;
  TerminalRenderer renderer_;
  State state_ = State::kNotStarted;
  termios shellModes_{};
  termios programModes_{};
  int wakeFd_ = -1;
  bool entered_ = false;                 // the program's screen and key modes are on
  bool framePending_ = false;            // wanted_ is not drawn yet
  bool resumePending_ = false;           // the terminal must be looked at afresh and repainted
  bool pressHeld_ = false;               // a mouse press was given and its release has not come
  int spareRow_ = 0;                     // the grid row a terminal one row short leaves out
  GridFit fit_{kRows, kColumns, 0};      // the terminal's size and how the grid sits on it
  std::optional<InputEvent> next_;       // an event taken to answer EventWaiting, not yet read
  std::function<void(int)> endHandler_;  // told of an ending signal before the process ends
  Screen wanted_;                        // the grid as the program last presented it
  std::string out_;
};

void TerminalBackend::Start() {
  if (state_ != State::kNotStarted) return;
  tcgetattr(STDIN_FILENO, &shellModes_);
  programModes_ = ProgramModes(shellModes_);
  wakeFd_ = terminal_signals::Install();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
  state_ = State::kActive;
  // What a crash handler writes: cursor back, style and attributes reset, the grid cleared,
  // keypad and alternate screen left.
  terminal_signals::SetCrashRestore(facts_.modes.off + caps_.cursorNormal + caps_.attrsOff +
                                        ClearAndHome(caps_) + caps_.keypadOff + caps_.exitCa +
                                        caps_.shapeReset,
                                    shellModes_);
  terminal_signals::SetTerminalActive(true);
  UpdateSize();
}

void TerminalBackend::SetSpareRow(int row) {
  spareRow_ = row;
  if (state_ == State::kActive) {
    UpdateSize();
    framePending_ = true;
  }
}

void TerminalBackend::UpdateSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) ws = {};
  fit_ = GridFit(ws.ws_row, ws.ws_col, spareRow_);  // an unknown size counts as 80x24
  renderer_.SetSize(fit_);
}

void TerminalBackend::HandleSignals() {
  terminal_signals::Events events = terminal_signals::Take();
  if (events.endSignal != 0) End(events.endSignal);
  if (state_ != State::kActive) return;
  if (events.stop) {
    Leave();
    terminal_signals::StopProcess();
    // Running again; whatever arrived while stopped is handled with the resumption.
    const terminal_signals::Events later = terminal_signals::Take();
    if (later.endSignal != 0) End(later.endSignal);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
    terminal_signals::SetTerminalActive(true);
    resumePending_ = true;
  } else if (events.resumed) {
    // Stopped from outside: the shell may have changed the tty and the screen meanwhile.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
    resumePending_ = true;
  }
  if (resumePending_ || events.resized) {
    resumePending_ = false;
    UpdateSize();  // the terminal's contents count as unknown: the next frame repaints all
    framePending_ = true;
  }
}

bool TerminalBackend::TtyHasInput() {
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

void TerminalBackend::Present(const Screen& screen) {
  Start();
  if (state_ != State::kActive) return;
  wanted_ = screen;
  framePending_ = true;
}

void TerminalBackend::Flush() {
  if (state_ != State::kActive) return;
  HandleSignals();
  if (framePending_) Draw();
}

void TerminalBackend::Draw(const std::string& extra) {
  out_.clear();
  if (!entered_) {
    // Alternate screen, line-drawing set, keypad keys, and what the renderer counts on
    // whatever a program before left: wrapping at the last column, no insert mode, the
    // whole screen as the scrolling region, the normal character set.
    out_ += caps_.enterCa;
    out_ += facts_.modes.on;
    out_ += caps_.lineSetEnable;
    out_ += caps_.keypadOn;
    if (caps_.autoMargins) out_ += caps_.wrapOn;
    out_ += caps_.insertOff;
    out_ += Param(caps_.scrollRegion, 0, fit_.Rows() - 1);
    out_ += caps_.lineSetOff;
    entered_ = true;
  }
  if (!fit_.Fits()) {
    AppendNotice(out_);
  } else {
    renderer_.Render(wanted_, out_);
  }
  out_ += extra;
  WriteAll(STDOUT_FILENO, out_);
  framePending_ = false;
}

void TerminalBackend::AppendNotice(std::string& out) {
  const int rows = fit_.Rows();
  const int cols = fit_.Cols();
  char size[64];
  std::snprintf(size, sizeof size, kSmallNotice, kColumns, spareRow_ != 0 ? kRows - 1 : kRows);
  out += caps_.attrsOff;
  out += caps_.clear;
  int row = rows / 2;
  for (const char* line : {static_cast<const char*>(size), kSmallNoticeKeys}) {
    if (row >= rows) break;
    const int length = static_cast<int>(std::strlen(line));
    out += Param(caps_.cup, row++, cols > length ? (cols - length) / 2 : 0);
    out.append(line, static_cast<size_t>(std::min(length, cols)));
  }
  out += caps_.cursorHide;
  renderer_.Invalidate();  // the grid is drawn afresh once there is room
}

void TerminalBackend::Leave(bool takeRelease) {
  if (entered_) {
    if (takeRelease && facts_.modes.mouse) TakeRelease();
    // Cleared on the program's own screen: a terminal that has none (or ignores it, as GNU
    // screen with altscreen off does) is left clean, the prompt at the top; one that has it
    // shows its own text again.
    const std::string out = facts_.modes.off + caps_.attrsOff + ClearAndHome(caps_) +
                            caps_.cursorNormal + caps_.shapeReset + caps_.keypadOff + caps_.exitCa;
    WriteAll(STDOUT_FILENO, out);
  }
  // Reports the terminal sent before it read the mode's end are discarded with the rest of
  // the unread input: the shell must not get them as typing.
  tcsetattr(STDIN_FILENO, entered_ && facts_.modes.mouse ? TCSAFLUSH : TCSADRAIN, &shellModes_);
  terminal_signals::SetTerminalActive(false);
  renderer_.Invalidate();
  entered_ = false;
}

void TerminalBackend::TakeRelease() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kReleaseWaitMs);
  while (pressHeld_) {
    while (decoder_.HasEvent())
      if (decoder_.TakeEvent().kind == InputEvent::Kind::kMouseRelease) pressHeld_ = false;
    if (!pressHeld_) return;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    unsigned char buffer[64];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return;  // the terminal is gone: nothing is left to keep from anyone
    for (ssize_t i = 0; i < n; ++i) decoder_.Add(buffer[i]);
  }
}

InputEvent TerminalBackend::ReadEvent() {
  Start();
  for (;;) {
    if (state_ != State::kActive) Reclaim();
    HandleSignals();
    if (next_) {
      const InputEvent event = *next_;
      next_.reset();
      return event;
    }
    while (decoder_.HasEvent())
      if (const std::optional<InputEvent> event = TakeUsable()) return *event;
    if (framePending_ && !decoder_.Pending()) {
      // Nothing decoded is left: take what the tty has first, draw only when it is empty.
      if (TtyHasInput()) {
        ReadInput();
        continue;
      }
      Draw();
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    // Without limit unless the decoder waits on time: the rest of a sequence, or the end of
    // a paste.
    const int ready = poll(fds, 2, decoder_.WaitMs());
    if (ready < 0) {
      if (errno == EINTR) continue;
      End(SIGHUP);
    }
    if (ready == 0) {
      decoder_.Timeout();
      continue;
    }
    if (fds[0].revents != 0) ReadInput();
  }
}

bool TerminalBackend::EventWaiting() {
  Start();
  if (state_ != State::kActive) return false;
  HandleSignals();
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, 0) > 0) ReadInput();
  // A sequence the terminal is still sending is read to its end: only a whole key counts, not
  // a report that turns out to be none.
  while (decoder_.Pending()) {
    const int ready = poll(&fd, 1, decoder_.WaitMs());
    if (ready > 0) ReadInput();
    if (ready == 0) decoder_.Timeout();
  }
  while (!next_ && decoder_.HasEvent()) next_ = TakeUsable();
  return next_.has_value();
}

void TerminalBackend::ReadInput() {
  unsigned char buffer[256];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of file or an error: the terminal is gone (a closed window, a hangup). End as a
  // hangup would, instead of waiting forever on a dead terminal.
  if (n <= 0) End(SIGHUP);
  for (ssize_t i = 0; i < n; ++i) decoder_.Add(buffer[i]);
}

std::optional<InputEvent> TerminalBackend::TakeUsable() {
  InputEvent event = decoder_.TakeEvent();
  if (event.kind == InputEvent::Kind::kMousePress) pressHeld_ = true;
  if (event.kind == InputEvent::Kind::kMouseRelease) pressHeld_ = false;
  if (TerminalKey(event) || !fit_.Fits()) return std::nullopt;
  switch (event.kind) {
    case InputEvent::Kind::kKey:
    case InputEvent::Kind::kPasteBegin:  // a new paste: what follows is not the last one's rest
      return event;
    case InputEvent::Kind::kPasteEnd:
      return std::nullopt;
    default:
      // Reports from cells the grid does not reach mean nothing.
      event.row = fit_.GridRow(event.row);
      if (event.row == 0 || event.col > kColumns) return std::nullopt;
      return event;
  }
}

bool TerminalBackend::TerminalKey(const InputEvent& event) {
  if (!event.IsTypedKey()) return false;
  if (event.key == key::kCtrlZ) {
    terminal_signals::StopAsCtrlZ();
    HandleSignals();  // stopped now, before anything typed after it
    return true;
  }
  if (event.key == key::kCtrlC && !fit_.Fits()) End(SIGINT);
  return false;
}

void TerminalBackend::Tone(int frequency, int ticks) {
  (void)frequency;  // a terminal bell has one pitch
  Start();
  if (state_ == State::kActive) {
    HandleSignals();
    if (framePending_) {
      Draw(caps_.beep);  // the screen that asks is seen while the bell sounds
    } else {
      WriteAll(STDOUT_FILENO, caps_.beep);
    }
  }
  // Blocks for the tone's length whatever its sign, like the PC timer wait.
  const auto wait = std::chrono::duration<double>(std::abs(ticks) / 18.2);
  std::this_thread::sleep_for(wait);
}

void TerminalBackend::Release() {
  if (state_ != State::kActive) return;     // never started: the user's screen is as it was
  terminal_signals::SetTerminalLent(true);  // first: an ending signal is noted from now on
  Leave();  // the child starts where the terminal's own screen has its cursor
  framePending_ = false;
  state_ = State::kReleased;
}

void TerminalBackend::Reclaim() {
  if (state_ != State::kReleased) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);  // raw at once: keys typed now are keys
  state_ = State::kActive;
  terminal_signals::SetTerminalActive(true);
  terminal_signals::SetTerminalLent(false);
  resumePending_ = true;  // the next frame repaints the whole grid
}

void TerminalBackend::Close() {
  if (state_ == State::kActive) Leave();
  state_ = State::kClosed;
}

void TerminalBackend::End(int sig) {
  // First: the hangup that follows a closed terminal's end of file must not end the process
  // in the middle of these steps, once Leave has told the handlers nothing is to be restored.
  terminal_signals::HoldEndSignals();
  if (state_ == State::kActive) Leave(false);  // ending now: no wait for a click's release
  state_ = State::kClosed;  // whatever the handler does, the terminal is not taken again
  // Outside the signal handler, so the handler may do what the run needs (keep the edits).
  if (endHandler_) std::exchange(endHandler_, nullptr)(sig);
  terminal_signals::EndBySignal(sig);
}

// The colour depth, and whether colours may be used at all (NO_COLOR asks for none).
ColorDepth DepthOf(const TerminfoCaps& caps) {
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && *noColor != '\0') return ColorDepth::kMono;
  if (caps.setaf.empty() && caps.setf.empty()) return ColorDepth::kMono;
  if (caps.colors >= 16) return ColorDepth::kColor16;
  if (caps.colors >= 8) return ColorDepth::kColor8;
  return ColorDepth::kMono;
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(std::string& error, const TerminalOptions& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set";
    return nullptr;
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != 0) {  // 0 is OK
    error = status == 0 ? "unknown terminal type \"" + std::string(term) + "\""
                        : std::string("no terminal database found");
    return nullptr;
  }
  // The entry stays loaded: padding in parameterised strings is resolved from it later.
  const TerminfoCaps caps = LoadTerminfoCaps();
  if (caps.cup.empty() || caps.hardCopy) {
    error = "terminal type \"" + std::string(term) + "\" cannot show a full screen";
    return nullptr;
  }
  TerminalFacts facts;
  facts.depth = DepthOf(caps);
  // GNU screen's windows have STY; TERM does not tell it from tmux, whose default is screen too.
  const char* screenSession = std::getenv("STY");
  const bool holdsLoneEsc = screenSession != nullptr && *screenSession != '\0';
  facts.modes = InputModesFor(caps.pasteOn, caps.pasteOff, caps.reportsMouse,
                              WantedInputModes(options.reports, holdsLoneEsc));
  facts.loneEscapeWaitMs = LoneEscapeWaitFrom(std::getenv("ESCDELAY"));
  // Only the character type follows the user's locale: that is what glyph output and typed
  // characters need, and numbers and texts elsewhere keep their plain form.
  std::setlocale(LC_CTYPE, "");
  facts.codeset = nl_langinfo(CODESET);
  return std::make_unique<TerminalBackend>(caps, facts);
}

}  // namespace kit
