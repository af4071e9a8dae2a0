// The terminal backend in-process on a real pseudo-terminal.
#include "kit/terminal/terminal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "kit/console/key_code.h"
#include "kit/terminal/caps/terminfo_caps.h"
#include "kit/terminal/input/key_decoder.h"
#include "kit/text/cp437.h"
#include "support/pty_on_stdio.h"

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
  const std::string before = pty.Settled();
  ASSERT_NE(before.find(Utf8(Cp437Glyph(1))), std::string::npos);

  std::string downs;
  for (int i = 0; i < 19; ++i) downs += "\x1b[B";
  pty.Type(downs);
  for (int i = 2; i <= 20; ++i) {
    ASSERT_EQ(backend->ReadEvent(), InputEvent::Key(key::kDown));
    show(i);
  }
  backend->Flush();
  const std::string frame = pty.Settled().substr(before.size());
  EXPECT_NE(frame.find(Utf8(Cp437Glyph(20))), std::string::npos) << frame;
  for (int i = 2; i < 20; ++i)
    EXPECT_EQ(frame.find(Utf8(Cp437Glyph(static_cast<std::uint8_t>(i)))), std::string::npos)
        << "the frame of key " << i - 1 << " was drawn";
  backend->Close();
}

// Bracketed paste and the mouse reports are on while the program owns the terminal (the
// mouse only when asked for) and off once it hands the terminal back. One backend a process:
// the terminal's description stays loaded for the process's life.
void ExpectModesWhileOwned(bool mouse) {
  const std::string pasteOn = "\x1b[?2004h", pasteOff = "\x1b[?2004l";
  const std::string mouseOn = "\x1b[?1000h\x1b[?1006h", mouseOff = "\x1b[?1006l\x1b[?1000l";
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  std::unique_ptr<Backend> backend = XtermBackend({.mouse = mouse});
  ASSERT_TRUE(backend);
  backend->Present(Screen());
  backend->Flush();
  const std::string owned = pty.Settled();
  EXPECT_NE(owned.find(pasteOn), std::string::npos);
  EXPECT_EQ(owned.find(mouseOn) != std::string::npos, mouse);
  backend->Release();
  const std::string released = pty.Settled().substr(owned.size());
  EXPECT_NE(released.find(mouse ? mouseOff + pasteOff : pasteOff), std::string::npos);
  EXPECT_EQ(released.find("\x1b[?1000l") != std::string::npos, mouse);
  backend->Reclaim();
  backend->Present(Screen());
  backend->Flush();
  const std::string again = pty.Settled().substr(owned.size() + released.size());
  EXPECT_NE(again.find(pasteOn), std::string::npos);
  backend->Close();
  EXPECT_NE(pty.Settled().rfind(pasteOff), std::string::npos);
}
TEST(TerminalBackend, PasteAndMouseModesWhileTheTerminalIsOwned) { ExpectModesWhileOwned(true); }
TEST(TerminalBackend, PasteModeWithoutTheMouse) { ExpectModesWhileOwned(false); }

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

// Each turn of a backend on TERM: what the terminal received from taking it to a child's turn
// (Release), from taking it back to the end (Close), and the terminal's clear string.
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
  backend->Present(Screen());
  backend->Flush();
  turns.owned = pty.Settled();
  backend->Release();
  turns.released = pty.Settled().substr(turns.owned.size());
  backend->Reclaim();
  backend->Present(Screen());
  backend->Flush();
  backend->Close();
  turns.closed = pty.Settled().substr(turns.owned.size() + turns.released.size());
  return turns;
}

// Where terminfo has an alternate screen the program draws there, and what the terminal showed
// before comes back at the end: nothing is cleared after leaving it. A child program runs on
// the normal screen, cleared for it.
TEST(TerminalBackend, TheAlternateScreenBringsBackTheTerminalsTextAtTheEnd) {
  const std::string enter = "\x1b[?1049h", leave = "\x1b[?1049l";
  const Turns turns = TurnsOn("xterm-256color");
  ASSERT_FALSE(turns.clear.empty());
  EXPECT_EQ(turns.owned.find(enter), 0u);
  const size_t left = turns.released.find(leave);
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(turns.released.find(turns.clear, left), std::string::npos) << "a child's turn";
  EXPECT_NE(turns.closed.find(enter), std::string::npos) << "taken back for the editor";
  const size_t end = turns.closed.rfind(leave);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(turns.closed.find(turns.clear, end), std::string::npos) << "cleared after leaving";
}

// Without one the prompt comes back at the top of a cleared screen.
TEST(TerminalBackend, WithoutAnAlternateScreenTheEndClearsTheScreen) {
  const Turns turns = TurnsOn("vt100");
  ASSERT_FALSE(turns.clear.empty());
  EXPECT_EQ(turns.owned.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(turns.released.find(turns.clear), std::string::npos);
  EXPECT_EQ(turns.closed.size() - turns.closed.rfind(turns.clear), turns.clear.size());
}

}  // namespace
}  // namespace kit
