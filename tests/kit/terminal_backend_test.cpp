// The terminal backend in-process on a real pseudo-terminal.
#include "kit/terminal_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "kit/cp437.h"
#include "kit/key_code.h"
#include "support/pty_on_stdio.h"

namespace kit {
namespace {

// Encodes up to U+FFFF in one to three bytes; there is no four-byte form, so larger values must
// not be passed. U+263A, for example, gives E2 98 BA.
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

TEST(TerminalBackend, KeysTypedAheadAreHandledBeforeTheNextFrame) {
  test_support::PtyOnStdio pty;
  ASSERT_TRUE(pty.ok());
  // Set before the backend is made, so the result does not depend on the caller's environment. The
  // changes last for the rest of the process.
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  std::string error;
  std::unique_ptr<Backend> backend = MakeTerminalBackend(error);
  ASSERT_TRUE(backend) << error;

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
  // Proves that a drawn glyph can be found in the output this way; otherwise the searches below
  // that expect nothing would prove nothing.
  ASSERT_NE(before.find(Utf8(Cp437Glyph(1))), std::string::npos);

  std::string downs;
  for (int i = 0; i < 19; ++i) downs += "\x1b[B";
  // All 19 keys are waiting before the first read, so every Present except the last happens with
  // more input pending.
  pty.Type(downs);
  for (int i = 2; i <= 20; ++i) {
    ASSERT_EQ(backend->ReadKey(), key::kDown);
    show(i);
  }
  backend->Flush();
  // Cuts off the first frame's output, leaving what was sent after the keys.
  const std::string frame = pty.Settled().substr(before.size());
  EXPECT_NE(frame.find(Utf8(Cp437Glyph(20))), std::string::npos) << frame;
  for (int i = 2; i < 20; ++i)
    EXPECT_EQ(frame.find(Utf8(Cp437Glyph(static_cast<std::uint8_t>(i)))), std::string::npos)
        << "the frame of key " << i - 1 << " was drawn";
  backend->Close();
}

}  // namespace
}  // namespace kit
