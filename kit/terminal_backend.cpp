// The backend on a real terminal. ncurses does the output (it knows the terminal and sends
// only what differs); keys are read from the tty and decoded by KeyDecoder, so every common
// form of a key works whatever TERM says and a lone Esc arrives after a short wait.
#include "kit/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <thread>

#include "kit/cp437.h"
#include "kit/key_decoder.h"
#include "kit/terminal_signals.h"
#include "kit/terminal_style.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace kit {
namespace {

constexpr char kSmallNotice[] = "Please resize the terminal to 80x25";

// A terminfo string, or null when the terminal lacks it (tigetstr gives (char*)-1 for names
// it does not know as strings).
const char* Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

// tputs reports output one byte at a time with no context, so the bytes are gathered here
// and written in one go; used only while curses is not drawing.
std::string* gTputsSink = nullptr;
int GatherByte(int c) {
  gTputsSink->push_back(static_cast<char>(c));
  return c;
}

std::string Expand(const char* capability) {
  std::string out;
  if (capability == nullptr) return out;
  gTputsSink = &out;
  tputs(capability, 1, GatherByte);
  gTputsSink = nullptr;
  return out;
}

void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

struct TerminalFacts {
  ColorDepth depth = ColorDepth::kMono;
  bool utf8 = false;
};

class TerminalBackend final : public Backend {
 public:
  explicit TerminalBackend(const TerminalFacts& facts) : facts_(facts), decoder_(facts.utf8) {}
  ~TerminalBackend() override { Close(); }

  bool HasColors() override { return facts_.depth != ColorDepth::kMono; }
  void Present(const Screen& screen) override;
  KeyCode ReadKey() override;
  bool KeyWaiting() override;
  void Tone(int frequency, int ticks) override;
  void Release() override;
  void Reclaim() override;
  void Close() override;

 private:
  enum class State { kNotStarted, kActive, kReleased, kClosed };

  void Start();
  void SetUpColors();
  void AddTerminfoKeys();
  // Brings the terminal up to date with the events noted by the signal handlers.
  void HandleSignals();
  void Resume();
  void UpdateSize();
  void Draw();
  void DrawCell(int index, const Cell& cell);
  void DrawNotice();
  void ShowCursorState();
  // Leaves curses mode: normal tty, visible cursor, the terminal's own cursor style.
  void LeaveCurses();
  // Reads what the tty has; ends the process when the terminal is gone.
  void ReadInput();
  // Discards decoded events ahead of the next key that are not keys.
  void DropNonKeys();
  [[noreturn]] void End(int sig);

  TerminalFacts facts_;
  KeyDecoder decoder_;
  State state_ = State::kNotStarted;
  SCREEN* curses_ = nullptr;
  int wakeFd_ = -1;
  bool tooSmall_ = false;
  bool repaintAll_ = true;
  bool resumePending_ = false;
  Screen wanted_;                         // the grid as the program last presented it
  std::array<Cell, kCellCount> shown_{};  // what the terminal shows
  std::array<bool, 256> wideGlyph_{};     // the code's Unicode glyph is one column wide
  int cursorShown_ = -1;                  // curs_set value last sent, -1 unknown
  std::optional<CursorShape> shapeShown_;
  const char* setShape_ = nullptr;  // terminfo Ss
  std::string resetShape_;          // Se, or Ss with 0
};

void TerminalBackend::Start() {
  if (state_ != State::kNotStarted) return;
  termios shellModes{};
  tcgetattr(STDIN_FILENO, &shellModes);
  // Our handlers go in first; ncurses leaves signals alone that already have one.
  wakeFd_ = terminal_signals::Install();
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    // The kit knows no program name of its own; the one the system started it under serves.
    std::fprintf(stderr, "%s: cannot start the terminal\n", program_invocation_short_name);
    _exit(1);
  }
  state_ = State::kActive;
  raw();  // Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z arrive as characters
  noecho();
  nonl();  // Enter stays 13 and Ctrl-J 10
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);  // the key forms terminfo describes; the decoder knows the others
  typeahead(-1);         // we read the tty ourselves; ncurses must not stop drawing for it
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(kEscapeWaitMs);
  SetUpColors();
  AddTerminfoKeys();
  for (int code = 0; code < 256; ++code)
    wideGlyph_[static_cast<size_t>(code)] =
        wcwidth(static_cast<wchar_t>(Cp437Glyph(static_cast<std::uint8_t>(code)))) == 1;

  setShape_ = Capability("Ss");
  if (const char* se = Capability("Se")) {
    resetShape_ = Expand(se);
  } else if (setShape_ != nullptr) {
    resetShape_ = Expand(tiparm(setShape_, 0));
  }
  // What a crash handler writes: cursor back, style and attributes reset, keypad and
  // alternate screen left.
  std::string crash;
  for (const char* name : {"cnorm", "sgr0", "rmkx", "rmcup"}) crash += Expand(Capability(name));
  crash += resetShape_;
  terminal_signals::SetCrashRestore(crash, shellModes);
  terminal_signals::SetTerminalActive(true);
  UpdateSize();
}

void TerminalBackend::SetUpColors() {
  if (facts_.depth == ColorDepth::kMono) return;
  if (!has_colors() || start_color() == ERR || COLOR_PAIRS < PairCount(facts_.depth)) {
    facts_.depth = ColorDepth::kMono;
    return;
  }
  // With 16 colours every attribute has a pair of its own and pair 0 is never drawn, so it is
  // left as the terminal's default: curses ends each refresh by going back to pair 0, and a
  // default pair 0 costs one attribute reset there instead of a reset and two colour changes.
  // Eight-colour terminals draw light grey on black as pair 0, so there it must be that.
  if (facts_.depth == ColorDepth::kColor8) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  } else {
    use_default_colors();
  }
  for (int pair = 1; pair < PairCount(facts_.depth); ++pair) {
    int fg = 0;
    int bg = 0;
    PairColors(facts_.depth, pair, fg, bg);
    init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
  }
}

void TerminalBackend::AddTerminfoKeys() {
  static constexpr std::pair<const char*, KeyCode> kCaps[] = {
      {"kcuu1", key::kUp},   {"kcud1", key::kDown}, {"kcub1", key::kLeft}, {"kcuf1", key::kRight},
      {"khome", key::kHome}, {"kend", key::kEnd},   {"kfnd", key::kHome},  {"kslt", key::kEnd},
      {"ka1", key::kHome},   {"kc1", key::kEnd},    {"ka3", key::kPgUp},   {"kc3", key::kPgDn},
      {"kpp", key::kPgUp},   {"knp", key::kPgDn},   {"kich1", key::kIns},  {"kdch1", key::kDel},
      {"kf1", key::kF1},     {"kf2", key::kF2},     {"kf3", key::kF3},     {"kf4", key::kF4},
      {"kf5", key::kF5},     {"kf6", key::kF6},     {"kf7", key::kF7},     {"kf8", key::kF8},
      {"kf9", key::kF9},     {"kf10", key::kF10},   {"kf11", key::kF11},   {"kf12", key::kF12},
  };
  for (const auto& [name, code] : kCaps)
    if (const char* s = Capability(name)) decoder_.AddSequence(s, code);
}

void TerminalBackend::UpdateSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  tooSmall_ = LINES < kRows || COLS < kColumns;
  erase();
  clearok(curscr, TRUE);
  repaintAll_ = true;
}

void TerminalBackend::HandleSignals() {
  terminal_signals::Events events = terminal_signals::Take();
  if (events.endSignal != 0) End(events.endSignal);
  if (state_ != State::kActive) return;
  if (events.stop) {
    LeaveCurses();
    terminal_signals::StopProcess();
    // Running again; whatever arrived while stopped is handled with the resumption.
    const terminal_signals::Events later = terminal_signals::Take();
    if (later.endSignal != 0) End(later.endSignal);
    events.resized = events.resized || later.resized;
    terminal_signals::SetTerminalActive(true);
    resumePending_ = true;
  } else if (events.resumed) {
    reset_prog_mode();  // stopped from outside: the shell may have changed the tty meanwhile
    resumePending_ = true;
  }
  if (resumePending_ || events.resized) Resume();
}

void TerminalBackend::Resume() {
  resumePending_ = false;
  UpdateSize();
  cursorShown_ = -1;
  shapeShown_.reset();
  Draw();
}

void TerminalBackend::Present(const Screen& screen) {
  Start();
  if (state_ != State::kActive) return;
  wanted_ = screen;
  HandleSignals();
  Draw();
}

void TerminalBackend::Draw() {
  if (tooSmall_) {
    DrawNotice();
    return;
  }
  for (int i = 0; i < kCellCount; ++i) {
    const Cell& cell = wanted_.cells[static_cast<size_t>(i)];
    if (repaintAll_ || shown_[static_cast<size_t>(i)] != cell) DrawCell(i, cell);
  }
  shown_ = wanted_.cells;
  repaintAll_ = false;
  ShowCursorState();
}

void TerminalBackend::DrawCell(int index, const Cell& cell) {
  const TerminalStyle style = StyleFor(cell.attr, facts_.depth);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.underline) attrs |= A_UNDERLINE;
  if (style.blink) attrs |= A_BLINK;
  const int row = index / kColumns;
  const int col = index % kColumns;
  const std::uint8_t code = style.invisible ? ' ' : cell.ch;
  if (facts_.utf8 && wideGlyph_[code]) {
    const wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(code)), L'\0'};
    cchar_t wide;
    setcchar(&wide, text, attrs, static_cast<short>(style.pair), nullptr);
    mvadd_wch(row, col, &wide);
    return;
  }
  chtype ch = static_cast<unsigned char>(Cp437Ascii(code));
  switch (Cp437LinePiece(code)) {
    case LinePiece::kNone:
      break;
    case LinePiece::kHorizontal:
      ch = ACS_HLINE;
      break;
    case LinePiece::kVertical:
      ch = ACS_VLINE;
      break;
    case LinePiece::kUpperLeft:
      ch = ACS_ULCORNER;
      break;
    case LinePiece::kUpperRight:
      ch = ACS_URCORNER;
      break;
    case LinePiece::kLowerLeft:
      ch = ACS_LLCORNER;
      break;
    case LinePiece::kLowerRight:
      ch = ACS_LRCORNER;
      break;
    case LinePiece::kLeftTee:
      ch = ACS_LTEE;
      break;
    case LinePiece::kRightTee:
      ch = ACS_RTEE;
      break;
    case LinePiece::kTopTee:
      ch = ACS_TTEE;
      break;
    case LinePiece::kBottomTee:
      ch = ACS_BTEE;
      break;
    case LinePiece::kCross:
      ch = ACS_PLUS;
      break;
    case LinePiece::kBlock:
      ch = ACS_BLOCK;
      break;
    case LinePiece::kShade:
      ch = ACS_CKBOARD;
      break;
  }
  mvaddch(row, col, ch | attrs | static_cast<chtype>(COLOR_PAIR(style.pair)));
}

void TerminalBackend::DrawNotice() {
  erase();
  const int length = static_cast<int>(sizeof kSmallNotice - 1);
  mvaddnstr(LINES / 2, COLS > length ? (COLS - length) / 2 : 0, kSmallNotice, COLS);
  if (cursorShown_ != 0) curs_set(0);
  cursorShown_ = 0;
  refresh();
  repaintAll_ = true;  // the grid is drawn afresh once there is room
}

void TerminalBackend::ShowCursorState() {
  const CursorState& cursor = wanted_.cursor;
  const bool onGrid =
      cursor.row >= 1 && cursor.row <= kRows && cursor.col >= 1 && cursor.col <= kColumns;
  const int visible = (!cursor.Hidden() && onGrid) ? 1 : 0;
  // Hide before drawing and show after, so the cursor is not seen running over the screen.
  if (!visible && cursorShown_ != 0) curs_set(0);
  leaveok(stdscr, visible ? FALSE : TRUE);  // a hidden cursor need not be put back
  if (visible) move(cursor.row - 1, cursor.col - 1);
  refresh();
  if (visible && cursorShown_ != 1) curs_set(1);
  cursorShown_ = visible;
  const CursorShape shape = ShapeFor(cursor.startLine, cursor.endLine);
  if (setShape_ != nullptr && shapeShown_ != shape) {
    // Blinking underline or block, like the PC's hardware cursor.
    WriteAll(Expand(tiparm(setShape_, shape == CursorShape::kUnderline ? 3 : 1)));
    shapeShown_ = shape;
  }
}

void TerminalBackend::LeaveCurses() {
  curs_set(1);
  endwin();
  WriteAll(resetShape_);
  terminal_signals::SetTerminalActive(false);
  cursorShown_ = -1;
  shapeShown_.reset();
}

KeyCode TerminalBackend::ReadKey() {
  Start();
  for (;;) {
    if (state_ != State::kActive) Reclaim();
    HandleSignals();
    while (decoder_.HasEvent()) {
      const InputEvent event = decoder_.TakeEvent();
      // Pastes and mouse reports have no meaning yet; keys typed while the grid cannot be
      // seen are dropped.
      if (event.kind == InputEvent::Kind::kKey && !tooSmall_) return event.key;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = poll(fds, 2, decoder_.Pending() ? decoder_.WaitMs() : -1);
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

bool TerminalBackend::KeyWaiting() {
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
  if (tooSmall_) decoder_.Clear();
  DropNonKeys();
  return decoder_.HasEvent();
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

void TerminalBackend::DropNonKeys() {
  while (decoder_.HasEvent() && decoder_.PeekEvent().kind != InputEvent::Kind::kKey)
    decoder_.TakeEvent();
}

void TerminalBackend::Tone(int frequency, int ticks) {
  (void)frequency;  // a terminal bell has one pitch
  Start();
  if (state_ == State::kActive) beep();
  // Blocks for the tone's length whatever its sign, like the PC timer wait.
  const auto wait = std::chrono::duration<double>(std::abs(ticks) / 18.2);
  std::this_thread::sleep_for(wait);
}

void TerminalBackend::Release() {
  if (state_ != State::kActive) return;  // never started: the user's screen is as it was
  LeaveCurses();
  WriteAll(Expand(Capability("clear")));  // a child starts on a cleared screen, at the top
  state_ = State::kReleased;
}

void TerminalBackend::Reclaim() {
  if (state_ != State::kReleased) return;
  reset_prog_mode();  // raw again at once, so keys typed now arrive as keys
  state_ = State::kActive;
  terminal_signals::SetTerminalActive(true);
  resumePending_ = true;  // the next Present repaints the whole grid
}

void TerminalBackend::Close() {
  if (state_ == State::kActive) {
    LeaveCurses();
    // The prompt comes back on a cleared screen, at the top, in the terminal's own colours.
    WriteAll(Expand(Capability("clear")));
  }
  if (curses_ != nullptr) {
    delscreen(curses_);
    curses_ = nullptr;
  }
  state_ = State::kClosed;
}

void TerminalBackend::End(int sig) {
  if (state_ == State::kActive) LeaveCurses();
  terminal_signals::EndBySignal(sig);
}

// The colour depth, and whether colours may be used at all (NO_COLOR asks for none).
ColorDepth DepthOf(int colors, int pairs, bool canSetColor) {
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && *noColor != '\0') return ColorDepth::kMono;
  if (!canSetColor) return ColorDepth::kMono;
  if (colors >= 16 && pairs >= PairCount(ColorDepth::kColor16)) return ColorDepth::kColor16;
  if (colors >= 8 && pairs >= PairCount(ColorDepth::kColor8)) return ColorDepth::kColor8;
  return ColorDepth::kMono;
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(std::string& error) {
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
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    error = status == 0 ? "unknown terminal type \"" + std::string(term) + "\""
                        : std::string("no terminal database found");
    return nullptr;
  }
  TerminalFacts facts;
  const bool addressable = Capability("cup") != nullptr && tigetflag(const_cast<char*>("hc")) <= 0;
  facts.depth = DepthOf(tigetnum(const_cast<char*>("colors")), tigetnum(const_cast<char*>("pairs")),
                        Capability("setaf") != nullptr || Capability("setf") != nullptr);
  del_curterm(cur_term);
  if (!addressable) {
    error = "terminal type \"" + std::string(term) + "\" cannot show a full screen";
    return nullptr;
  }
  // Only the character type follows the user's locale: that is what glyph output and typed
  // characters need, and numbers and texts elsewhere keep their plain form.
  std::setlocale(LC_CTYPE, "");
  facts.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return std::make_unique<TerminalBackend>(facts);
}

}  // namespace kit
