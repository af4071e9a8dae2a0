// The terminal backend in-process on a real pseudo-terminal.
#include "kit/terminal/terminal.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "kit/console/key_code.h"
#include "kit/terminal/caps/terminfo_caps.h"
#include "kit/terminal/input/key_decoder.h"
#include "kit/text/cp437.h"
#include "support/pty_on_stdio.h"
#include "support/vt_model.h"

namespace kit {
namespace {

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The terminal backend on xterm-256color in a UTF-8 locale.
std::unique_ptr<Backend> XtermBackend(const TerminalOptions& options = {}) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  std::string error;
  std::unique_ptr<Backend> backend = MakeTerminalBackend(error, options);
  EXPECT_TRUE(backend) << error;
  return backend;
}

// True once an input event is waiting, within about a second.
bool EventArrives(Backend& backend) {
  for (int i = 0; i < 50; ++i) {
    if (backend.EventWaiting()) return true;
    usleep(20000);
  }
  return false;
}

TEST(TerminalBackend, KeysTypedAheadAreHandledBeforeTheNextFrame) {
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend();
  ASSERT_TRUE(backend);

  // Each key shows its number as a picture of code page 437 (codes 1-19 are all distinct
  // glyphs that no escape sequence contains).
  Screen screen;
  auto show = [&](int n) {
    screen.cells[10].ch = static_cast<std::uint8_t>(n);
    backend->Present(screen);
  };
  show(1);
  backend->Flush();
  const std::string before = pty.ReceivedUpTo(Utf8(Cp437Glyph(1)));
  ASSERT_NE(before.find(Utf8(Cp437Glyph(1))), std::string::npos);

  // All nineteen keys wait on the terminal before the first is read, as keys typed ahead do
  // (on a busy machine the pty may otherwise hand them over in pieces).
  std::string downs;
  for (int i = 0; i < 19; ++i) downs += "\x1b[B";
  pty.Type(downs);
  ASSERT_TRUE(pty.InputWaiting(downs.size()));
  for (int i = 2; i <= 20; ++i) {
    ASSERT_EQ(backend->ReadEvent(), InputEvent::Key(key::kDown));
    show(i);
  }
  backend->Flush();
  // The last frame's glyph has come, and with it whatever was drawn before it.
  const std::string frame = pty.ReceivedUpTo(Utf8(Cp437Glyph(20))).substr(before.size());
  EXPECT_NE(frame.find(Utf8(Cp437Glyph(20))), std::string::npos) << frame;
  for (int i = 2; i < 20; ++i)
    EXPECT_EQ(frame.find(Utf8(Cp437Glyph(static_cast<std::uint8_t>(i)))), std::string::npos)
        << "the frame of key " << i - 1 << " was drawn";
  backend->Close();
}

// Bracketed paste and the mouse reports are on while the program owns the terminal (as the
// user asks, and neither in GNU screen unless asked) and off once it hands the terminal back.
// One backend a process: the terminal's description stays loaded for the process's life.
struct ModesCase {
  const char* name;
  InputReports reports;
  const char* sty;  // GNU screen's session, or null outside it
  bool paste, mouse;
};
void ExpectModesWhileOwned(const ModesCase& c) {
  SCOPED_TRACE(c.name);
  const std::string pasteOn = "\x1b[?2004h", pasteOff = "\x1b[?2004l";
  const std::string mouseOn = "\x1b[?1000h\x1b[?1006h", mouseOff = "\x1b[?1006l\x1b[?1000l";
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  if (c.sty != nullptr) {
    setenv("STY", c.sty, 1);
  } else {
    unsetenv("STY");
  }
  std::unique_ptr<Backend> backend = XtermBackend({.reports = c.reports});
  unsetenv("STY");
  ASSERT_TRUE(backend);
  backend->Present(Screen());
  backend->Flush();
  const std::string owned = pty.Settled();
  EXPECT_EQ(owned.find(pasteOn) != std::string::npos, c.paste);
  EXPECT_EQ(owned.find(mouseOn) != std::string::npos, c.mouse);
  backend->Release();
  const std::string released = pty.Settled().substr(owned.size());
  EXPECT_EQ(released.find(pasteOff) != std::string::npos, c.paste);
  EXPECT_EQ(released.find(mouseOff) != std::string::npos, c.mouse);
  backend->Reclaim();
  backend->Present(Screen());
  backend->Flush();
  const std::string again = pty.Settled().substr(owned.size() + released.size());
  EXPECT_EQ(again.find(pasteOn) != std::string::npos, c.paste);
  backend->Close();
  const std::string closed = pty.Settled().substr(owned.size() + released.size() + again.size());
  EXPECT_EQ(closed.find(pasteOff) != std::string::npos, c.paste);
}
TEST(TerminalBackend, PasteAndMouseModesWhileTheTerminalIsOwned) {
  ExpectModesWhileOwned({"usual", InputReports::kUsual, nullptr, true, true});
}
TEST(TerminalBackend, PasteModeWithoutTheMouse) {
  ExpectModesWhileOwned({"--no-mouse", InputReports::kNoMouse, nullptr, true, false});
}
TEST(TerminalBackend, NeitherModeInGnuScreen) {
  ExpectModesWhileOwned({"GNU screen", InputReports::kUsual, "1234.pts-0.host", false, false});
}
TEST(TerminalBackend, BothModesInGnuScreenWhenAsked) {
  ExpectModesWhileOwned({"GNU screen, --mouse", InputReports::kAll, "1234.pts-0.host", true, true});
}
TEST(TerminalBackend, AnEmptyStyIsNoGnuScreen) {
  ExpectModesWhileOwned({"empty STY", InputReports::kUsual, "", true, true});
}

// ESCDELAY lengthens the wait for the rest of a key after Esc: an arrow whose bytes are
// 200 ms apart is still the arrow with ESCDELAY=1000, where the usual wait takes it as Esc.
TEST(TerminalBackend, EscDelayHoldsALoneEscLonger) {
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  setenv("ESCDELAY", "1000", 1);
  std::unique_ptr<Backend> backend = XtermBackend();
  unsetenv("ESCDELAY");
  ASSERT_TRUE(backend);
  backend->Present(Screen());
  backend->Flush();
  std::thread typist([&pty] {
    pty.Type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pty.Type("[B");
  });
  EXPECT_EQ(backend->ReadEvent(), InputEvent::Key(key::kDown));
  typist.join();
  backend->Close();
}

// Bytes waiting in the terminal's input when the program leaves it (the release of a click,
// reports sent before the terminal read the end of mouse mode, keys typed ahead).
int UnreadInput() {
  int waiting = 0;
  ioctl(STDIN_FILENO, FIONREAD, &waiting);
  return waiting;
}

// A press that ends the run: its release, 20 ms behind it, is taken, and nothing the terminal
// sent is left for the shell. Without the mouse, typed-ahead keys are the shell's.
TEST(TerminalBackend, AClicksReleaseAndUnreadReportsStayWithTheProgram) {
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend();
  ASSERT_TRUE(backend);
  backend->Present(Screen());
  backend->Flush();
  pty.Type("\x1b[<0;35;25M");
  ASSERT_TRUE(EventArrives(*backend));
  ASSERT_EQ(backend->ReadEvent().kind, InputEvent::Kind::kMousePress);
  std::thread typist([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pty.Type("\x1b[<0;35;25m");
    pty.Type("\x1b[<0;3;3M");  // after the release: a report not read
  });
  backend->Close();
  typist.join();
  EXPECT_EQ(UnreadInput(), 0);
}
// On 24 rows with a spare row the grid fits: clicks on the last terminal row are on grid row
// 25, the ones above it on their own rows. Pasted characters arrive marked after the paste's
// start (which parts them from an earlier paste); its end marker does not arrive.
TEST(TerminalBackend, On24RowsMouseRowsMapToTheGrid) {
  test_support::PtyOnStdio pty(24, 80);
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend();
  ASSERT_TRUE(backend);
  backend->SetSpareRow(24);
  backend->Present(Screen());
  backend->Flush();
  pty.Type("\x1b[<0;5;24M\x1b[<0;6;23m\x1b[<65;7;1M\x1b[<0;81;3M\x1b[200~a\rb\x1b[201~x");
  using Kind = InputEvent::Kind;
  using Button = InputEvent::Button;
  const InputEvent want[] = {
      InputEvent::Mouse(Kind::kMousePress, Button::kLeft, 25, 5),
      InputEvent::Mouse(Kind::kMouseRelease, Button::kLeft, 23, 6),
      InputEvent::Mouse(Kind::kWheelDown, Button::kNone, 1, 7),
      InputEvent{Kind::kPasteBegin},
      InputEvent::Pasted('a'),
      InputEvent::Pasted(key::kEnter),
      InputEvent::Pasted('b'),
      InputEvent::Key('x'),  // the click past column 80 gave nothing
  };
  for (const InputEvent& e : want) {
    ASSERT_TRUE(EventArrives(*backend));
    EXPECT_EQ(backend->ReadEvent(), e);
  }
  backend->Close();
}

// A paste whose end marker never comes ends once it has gone quiet: a function key typed
// after the pause acts, although the terminal never ended the paste.
TEST(TerminalBackend, APasteWithoutItsEndEndsWhenItGoesQuiet) {
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend();
  ASSERT_TRUE(backend);
  backend->Present(Screen());
  backend->Flush();
  pty.Type("\x1b[200~a");
  ASSERT_TRUE(EventArrives(*backend));
  EXPECT_EQ(backend->ReadEvent(), InputEvent{InputEvent::Kind::kPasteBegin});
  EXPECT_EQ(backend->ReadEvent(), InputEvent::Pasted('a'));
  // Typed while the backend waits, well after the pause that ends the paste; should the
  // paste still be open, F5 is dropped and the late end marker lets 'y' through.
  std::thread typist([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * kPasteIdleMs + 500));
    pty.Type("\x1b[15~\x1b[201~y");
  });
  EXPECT_EQ(backend->ReadEvent(), InputEvent::Key(key::kF5));
  typist.join();
  backend->Close();
}

// A terminal that does not tell its size counts as 80x24: with a spare row the grid fits and
// keys arrive; without one it is too small and keys are dropped.
void ExpectUnknownSizeAs80x24(int spare) {
  test_support::PtyOnStdio pty(0, 0);
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend();
  ASSERT_TRUE(backend);
  backend->SetSpareRow(spare);
  backend->Present(Screen());
  backend->Flush();
  pty.Type("a");
  EXPECT_EQ(EventArrives(*backend), spare != 0);
  if (spare != 0) {
    EXPECT_EQ(backend->ReadEvent(), InputEvent::Key('a'));
  }
  const std::string shown = pty.Settled();
  EXPECT_EQ(shown.find("Please resize the terminal to 80x25") != std::string::npos, spare == 0);
  backend->Close();
}
TEST(TerminalBackend, AnUnknownSizeCountsAs80x24) { ExpectUnknownSizeAs80x24(24); }
TEST(TerminalBackend, AnUnknownSizeIsTooSmallWithoutASpareRow) { ExpectUnknownSizeAs80x24(0); }

void ExpectUnreadInputAtAChildsTurn(InputReports reports, int left) {
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend({.reports = reports});
  ASSERT_TRUE(backend);
  backend->Present(Screen());
  backend->Flush();
  pty.Type("ls\r");
  for (int i = 0; i < 50 && UnreadInput() == 0; ++i) usleep(20000);
  backend->Release();  // a child's turn
  EXPECT_EQ(UnreadInput(), left);
  backend->Reclaim();
  backend->Close();
}
TEST(TerminalBackend, WithTheMouseUnreadInputIsDiscardedAtAChildsTurn) {
  ExpectUnreadInputAtAChildsTurn(InputReports::kUsual, 0);
}
TEST(TerminalBackend, WithoutTheMouseKeysTypedAheadStayForTheChild) {
  ExpectUnreadInputAtAChildsTurn(InputReports::kNoMouse, 3);
}

// Each turn of a backend on TERM, a frame with text drawn first: what the terminal received
// from taking it to a child's turn (Release), from taking it back to the end (Close), and the
// terminal's clear string.
struct Turns {
  std::string owned, released, closed, clear;
};
Turns TurnsOn(const char* term) {
  test_support::PtyOnStdio pty;
  EXPECT_TRUE(pty.ok());
  setenv("TERM", term, 1);
  std::string error;
  std::unique_ptr<Backend> backend = MakeTerminalBackend(error);
  EXPECT_TRUE(backend) << error;
  if (!backend) return {};
  Turns turns;
  turns.clear = LoadTerminfoCaps().clear;
  Screen screen;
  for (int i = 0; i < 80 * 25; i += 7) screen.cells[static_cast<size_t>(i)].ch = 'X';
  screen.cursor.row = 25;
  screen.cursor.col = 40;
  backend->Present(screen);
  backend->Flush();
  turns.owned = pty.Settled();
  backend->Release();
  turns.released = pty.Settled().substr(turns.owned.size());
  backend->Reclaim();
  backend->Present(screen);
  backend->Flush();
  backend->Close();
  turns.closed = pty.Settled().substr(turns.owned.size() + turns.released.size());
  return turns;
}

// A terminal that ignores the alternate screen (GNU screen with altscreen off, or one without)
// keeps what it was sent last: the model below has one screen only. At a child's turn and at
// the end it is left blank, the cursor visible at the top left, where the prompt comes.
void ExpectLeftClean(const char* term) {
  const Turns turns = TurnsOn(term);
  for (const std::string* left : {&turns.released, &turns.closed}) {
    SCOPED_TRACE(left == &turns.closed ? "at the end" : "at a child's turn");
    test_support::VtModel vt(kRows, kColumns, false);
    vt.Feed(turns.owned);
    if (left == &turns.closed) vt.Feed(turns.released);
    vt.Feed(*left);
    int marks = 0;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) marks += vt.At(row, col).glyph != U' ';
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(vt.cursorRow(), 0);
    EXPECT_EQ(vt.cursorCol(), 0);
    EXPECT_TRUE(vt.cursorVisible());
  }
}
TEST(TerminalBackend, XtermIgnoringTheAlternateScreenIsLeftClean) {
  ExpectLeftClean("xterm-256color");
}
TEST(TerminalBackend, GnuScreenWithAltscreenOffIsLeftClean) { ExpectLeftClean("screen"); }
TEST(TerminalBackend, Vt100IsLeftClean) { ExpectLeftClean("vt100"); }

// Where the alternate screen is kept apart, leaving it shows the terminal's own text again: a
// child's turn and the end clear nothing after leaving it.
TEST(TerminalBackend, TheNormalScreenKeepsItsTextAtAChildsTurnAndAtTheEnd) {
  const std::string enter = "\x1b[?1049h", leave = "\x1b[?1049l";
  const Turns turns = TurnsOn("xterm-256color");
  ASSERT_FALSE(turns.clear.empty());
  EXPECT_EQ(turns.owned.find(enter), 0u);
  for (const std::string* left : {&turns.released, &turns.closed}) {
    const size_t end = left->rfind(leave);
    ASSERT_NE(end, std::string::npos);
    for (const std::string& erase : {turns.clear, std::string("\x1b[2J"), std::string("\x1b[J")})
      EXPECT_EQ(left->find(erase, end), std::string::npos) << "cleared after leaving";
  }
  EXPECT_NE(turns.closed.find(enter), std::string::npos) << "taken back for the editor";
}

}  // namespace
}  // namespace kit
