// The renderer against a virtual terminal: frames are rendered with real terminfo entries,
// played back on the model, and the model's cells compared with the grid as they look.
#include "kit/terminal/output/render.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <memory>
#include <random>
#include <string>

#include "kit/terminal/caps/grid_fit.h"
#include "kit/terminal/caps/terminfo_caps.h"
#include "kit/terminal/output/glyphs.h"
#include "kit/terminal/output/style.h"
#include "kit/text/cp437.h"
#include "support/vt_model.h"

namespace kit {
namespace {

// Loads a terminal type's terminfo entry (replacing the one loaded before) and its caps.
TerminfoCaps CapsFor(const char* term) {
  TERMINAL* before = cur_term;
  const int fd = open("/dev/null", O_WRONLY);
  int status = 0;
  const int result = setupterm(term, fd, &status);
  close(fd);
  EXPECT_EQ(result, 0) << "no terminfo entry for " << term;
  if (before != nullptr && before != cur_term) del_curterm(before);
  return LoadTerminfoCaps();
}

ColorDepth DepthOf(const TerminfoCaps& caps) {
  return caps.colors >= 16  ? ColorDepth::kColor16
         : caps.colors >= 8 ? ColorDepth::kColor8
                            : ColorDepth::kMono;
}

// A cell as it looks: a blank shows only its background, or in reverse video its foreground.
struct Look {
  char32_t glyph;
  int fg, bg;
  bool bold, underline, blink, reverse;
  bool operator==(const Look&) const = default;
};

Look LookOf(char32_t glyph, int fg, int bg, bool bold, bool underline, bool blink, bool reverse) {
  if (glyph == U' ' && !underline)
    return reverse ? Look{U' ', fg, -9, bold, false, false, true}
                   : Look{U' ', -9, bg, false, false, false, false};
  return {glyph, fg, bg, bold, underline, blink, reverse};
}

std::string Describe(const Look& l) {
  std::string s = "U+" + std::to_string(static_cast<unsigned>(l.glyph)) + " fg " +
                  std::to_string(l.fg) + " bg " + std::to_string(l.bg);
  if (l.bold) s += " bold";
  if (l.underline) s += " underline";
  if (l.blink) s += " blink";
  if (l.reverse) s += " reverse";
  return s;
}

// What a terminal shows for each code's glyph table entry: UTF-8 as it is, the line-drawing
// set through the model's table, anything else as the ASCII byte.
std::array<char32_t, 256> ShownGlyphs(const GlyphTable& glyphs) {
  std::array<char32_t, 256> shown{};
  for (int code = 0; code < 256; ++code) {
    const TerminalGlyph& g = glyphs[static_cast<std::uint8_t>(code)];
    test_support::VtModel one(1, 2, false);
    one.Feed(std::string(g.lineSet ? "\x1b(0" : "") + std::string(g.bytes, g.length));
    shown[static_cast<size_t>(code)] = one.At(0, 0).glyph;
  }
  return shown;
}

// Checks that the model shows the screen exactly (cells, cursor, its shape), and nothing
// odd was sent; returns false after the first difference. The grid's rows are where fit puts
// them; a cursor is in its place even while hidden.
bool Shows(const test_support::VtModel& vt, const Screen& screen, const TerminfoCaps& caps,
           ColorDepth depth, const std::array<char32_t, 256>& glyphs, const std::string& where,
           const GridFit& fit = GridFit(kRows, kColumns, 0)) {
  for (int r = 0; r < fit.Rows(); ++r) {
    const int g = fit.GridRow(r + 1) - 1;
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = screen.cells[static_cast<size_t>(g * kColumns + c)];
      const TerminalStyle st = StyleFor(cell.attr, depth);
      const char32_t glyph = st.invisible ? U' ' : glyphs[cell.ch];
      const Look want = LookOf(glyph, st.fg, st.bg, st.bold, st.underline, st.blink, st.reverse);
      const test_support::VtModel::Cell& v = vt.At(r, c);
      const Look got = LookOf(v.glyph, v.fg, v.bg, v.bold, v.underline, v.blink, v.reverse);
      if (want != got) {
        ADD_FAILURE() << where << ": cell " << r + 1 << "," << c + 1 << " shows " << Describe(got)
                      << ", the grid has " << Describe(want);
        return false;
      }
    }
  }
  const CursorState& cur = screen.cursor;
  const int row = fit.TerminalRow(cur.row);
  const bool visible = !cur.Hidden() && row != 0;
  if (!caps.cursorHide.empty()) {
    EXPECT_EQ(vt.cursorVisible(), visible) << where;
    if (vt.cursorVisible() != visible) return false;
  }
  if (row != 0 && (vt.cursorRow() != row - 1 || vt.cursorCol() != cur.col - 1)) {
    ADD_FAILURE() << where << ": cursor at " << vt.cursorRow() + 1 << "," << vt.cursorCol() + 1
                  << ", the grid has it at " << cur.row << "," << cur.col;
    return false;
  }
  if (!caps.setShape.empty()) {
    const int style = ShapeFor(cur.startLine, cur.endLine) == CursorShape::kUnderline ? 3 : 1;
    EXPECT_EQ(vt.cursorStyle(), style) << where;
  }
  EXPECT_EQ(vt.scrolls(), 0) << where;
  for (const std::string& u : vt.unknown()) ADD_FAILURE() << where << ": unexpected " << u;
  return vt.scrolls() == 0 && vt.unknown().empty();
}

// Random changes of the kinds the screens make: texts, filled areas, frames, blanks, cursor
// moves and shapes, and now and then a cleared screen.
class GridScribbler {
 public:
  explicit GridScribbler(unsigned seed) : rng_(seed) {}

  void Change(Screen& s) {
    static constexpr std::uint8_t kAttrs[] = {7, 15, 30, 31, 78, 112, 0, 1, 0x87, 0x1F, 0x4E};
    static constexpr std::uint8_t kCodes[] = {'a', 'Z', '5', '.', ' ', ' ', 0,   255, 196, 179,
                                              218, 191, 192, 217, 205, 186, 201, 188, 220, 223,
                                              251, 219, 176, 178, 130, '-', 'q', 'x', '|', '~'};
    const int kind = PairAttribute(20);
    const int start = PairAttribute(kCellCount);
    int attr = PairAttribute(3) == 0 ? PairAttribute(256) : kAttrs[PairAttribute(sizeof kAttrs)];
    if (kind < 10) {  // a text, keeping the colours a third of the time
      const bool keep = PairAttribute(3) == 0;
      const int length = 1 + PairAttribute(30);
      for (int i = start; i < std::min(kCellCount, start + length); ++i) {
        s.cells[static_cast<size_t>(i)].ch = kCodes[PairAttribute(sizeof kCodes)];
        if (!keep) s.cells[static_cast<size_t>(i)].attr = static_cast<std::uint8_t>(attr);
      }
    } else if (kind < 16) {  // an area of blanks
      const int top = start / kColumns;
      const int left = start % kColumns;
      const int bottom = std::min(kRows - 1, top + PairAttribute(8));
      const int right = std::min(kColumns - 1, left + PairAttribute(60));
      const std::uint8_t ch = PairAttribute(2) == 0 ? ' ' : 0;
      for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
          s.cells[static_cast<size_t>(r * kColumns + c)] =
              Cell{ch, static_cast<std::uint8_t>(attr)};
    } else if (kind < 19) {  // the cursor
      s.cursor.row = 1 + PairAttribute(kRows);
      s.cursor.col = 1 + PairAttribute(kColumns);
      s.cursor.startLine =
          (PairAttribute(2) == 0 ? 6 : 0) | (PairAttribute(3) == 0 ? kCursorHideBit : 0);
      s.cursor.endLine = 7;
    } else {  // a cleared screen
      s.cells.fill(Cell{' ', 7});
    }
  }

  int PairAttribute(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

 private:
  std::mt19937 rng_;
};

struct Terminal {
  const char* term;
  bool utf8;
  bool mono = false;      // monochrome whatever the terminal offers (NO_COLOR)
  bool compound = false;  // attributes and colours as two sequences each: no combined SGR
};

void PrintTo(const Terminal& t, std::ostream* os) {
  *os << t.term << (t.utf8 ? " UTF-8" : " ASCII") << (t.mono ? " mono" : "")
      << (t.compound ? " compound" : "");
}

class RendererOnTerminal : public testing::TestWithParam<Terminal> {};

// After every frame of a long random sequence, the terminal shows the grid exactly: no stale
// cell, no wrong colour, the cursor where it belongs. Now and then the terminal is handed to
// a child (which clears it) and taken back.
TEST_P(RendererOnTerminal, LongRandomSequenceNeverLeavesAStaleCell) {
  const Terminal setup = GetParam();
  std::setlocale(LC_CTYPE, setup.utf8 ? "C.UTF-8" : "C");
  TerminfoCaps caps = CapsFor(setup.term);
  if (setup.compound)
    for (std::string* a :
         {&caps.bold, &caps.underline, &caps.blink, &caps.reverse, &caps.setaf, &caps.setab})
      *a += *a;
  const ColorDepth depth = setup.mono ? ColorDepth::kMono : DepthOf(caps);
  const char* codesetName = setup.utf8 ? "UTF-8" : "ANSI_X3.4-1968";
  TerminalRenderer renderer(caps, depth, codesetName);
  Codeset codeset(codesetName);
  const auto glyphs =
      ShownGlyphs(GlyphTable(codeset, caps.lineSetOn.empty() ? "" : caps.lineSetChars));
  test_support::VtModel vt(kRows, kColumns, caps.eraseInColor);
  vt.Feed(caps.lineSetEnable);
  GridScribbler scribbler(1234);
  Screen screen;
  for (int frame = 0; frame < 400; ++frame) {
    const int changes = 1 + scribbler.PairAttribute(frame % 10 == 0 ? 40 : 4);
    for (int i = 0; i < changes; ++i) scribbler.Change(screen);
    if (frame % 97 == 96) {  // a child ran: it left the screen cleared, in its own colours
      vt.Feed(caps.attrsOff + "\x1b[41m" + caps.clear);
      renderer.Invalidate();
    }
    std::string out;
    renderer.Render(screen, out);
    vt.Feed(out);
    if (!Shows(vt, screen, caps, depth, glyphs,
               std::string(setup.term) + " frame " + std::to_string(frame)))
      return;
  }
}

// On a terminal one row short the spare row is left out and the rows below it move up one;
// the cursor on the spare row is not placed, elsewhere it is, hidden or not.
TEST(RendererOn24Rows, TheSpareRowIsLeftOut) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const TerminfoCaps caps = CapsFor("xterm-256color");
  TerminalRenderer renderer(caps, ColorDepth::kColor16, "UTF-8");
  const GridFit fit(kRows - 1, kColumns, 24);
  renderer.SetSize(fit);
  Codeset utf8("UTF-8");
  const auto glyphs = ShownGlyphs(GlyphTable(utf8, caps.lineSetChars));
  test_support::VtModel vt(kRows - 1, kColumns, caps.eraseInColor);
  GridScribbler scribbler(99);
  Screen screen;
  for (int frame = 0; frame < 200; ++frame) {
    for (int i = 0; i < 1 + scribbler.PairAttribute(6); ++i) scribbler.Change(screen);
    std::string out;
    renderer.Render(screen, out);
    vt.Feed(out);
    if (!Shows(vt, screen, caps, ColorDepth::kColor16, glyphs,
               "24 rows, frame " + std::to_string(frame), fit))
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RendererOnTerminal,
    testing::Values(Terminal{"xterm-256color", true}, Terminal{"xterm-256color", false},
                    Terminal{"xterm-256color", true, true}, Terminal{"xterm", true},
                    Terminal{"xterm", true, false, true}, Terminal{"xterm", true, true, true},
                    Terminal{"tmux-256color", true}, Terminal{"tmux-256color", false},
                    Terminal{"screen", false}, Terminal{"linux", true}, Terminal{"linux", false},
                    Terminal{"vt100", false}),
    [](const testing::TestParamInfo<Terminal>& instance) {
      std::string name = instance.param.term;
      for (char& c : name)
        if (c == '-') c = '_';
      return name + (instance.param.utf8 ? "_utf8" : "_ascii") +
             (instance.param.mono ? "_mono" : "") + (instance.param.compound ? "_compound" : "");
    });

// A renderer on xterm-256color that has drawn a first frame, with the model beside it.
class RendererBytes : public testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    caps_ = CapsFor("xterm-256color");
    renderer_ = std::make_unique<TerminalRenderer>(caps_, ColorDepth::kColor16, "UTF-8");
  }
  // Renders the screen, plays it on the model, and returns the bytes.
  std::string Frame() {
    std::string out;
    renderer_->Render(screen_, out);
    vt_.Feed(out);
    return out;
  }
  void Put(int row, int col, const std::string& text, std::uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
      screen_.cells[static_cast<size_t>((row - 1) * kColumns + col - 1) + i] =
          Cell{static_cast<std::uint8_t>(text[i]), attr};
  }
  void Fill(int row, int left, int right, std::uint8_t attr) {
    Put(row, left, std::string(static_cast<size_t>(right - left + 1), ' '), attr);
  }

  TerminfoCaps caps_;
  std::unique_ptr<TerminalRenderer> renderer_;
  test_support::VtModel vt_{kRows, kColumns, true};
  Screen screen_;
};

TEST_F(RendererBytes, TypedCharactersCostTheirGlyphAndOneSgrAtMost) {
  for (int r = 3; r <= 18; ++r) Fill(r, 2, 79, 31);  // white on blue, like the value area
  Put(3, 27, "Night Owl", 112);                      // the field being edited
  Put(25, 1, " Press the [ESC] key", 30);
  screen_.cursor = CursorState{6, 7, 3, 36};
  Frame();
  // The first character needs the field's colours again (the last thing drawn was the bar).
  Put(3, 36, "x", 112);
  screen_.cursor.col = 37;
  EXPECT_EQ(Frame(), "\x1b[30;47mx");
  Put(3, 37, "y", 112);
  screen_.cursor.col = 38;
  EXPECT_EQ(Frame(), "y");
  EXPECT_EQ(vt_.At(2, 35).glyph, U'x');
}

TEST_F(RendererBytes, OneSgrCarriesOnlyTheChangedParameters) {
  Fill(5, 1, 80, 7);
  // Hidden, the cursor is still put in its place: here just after the text that changes.
  screen_.cursor = CursorState{6 | kCursorHideBit, 7, 5, 12};
  Frame();
  const struct {
    std::uint8_t from, to;
    const char* sgr;  // what goes out before the second glyph
  } cases[] = {
      {30, 31, "\x1b[97m"},      // yellow to white, both on blue
      {30, 78, "\x1b[41m"},      // blue to red behind the same yellow
      {31, 112, "\x1b[30;47m"},  // both colours
      {0x87, 7, "\x1b[25m"},     // blink off, with its ECMA-48 code
  };
  for (const auto& c : cases) {
    Put(5, 10, "ab", c.from);
    Frame();
    Put(5, 11, "c", c.to);
    EXPECT_EQ(Frame(), std::string("\b") + c.sgr + "c")
        << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
  }
}

TEST_F(RendererBytes, BlankRunsAreErasedAndMovedOver) {
  for (int r = 1; r <= kRows; ++r) Fill(r, 1, 80, 0x17);
  Put(10, 5, "a long text that will be wiped", 0x1E);
  screen_.cursor = CursorState{6 | kCursorHideBit, 7, 10, 41};  // hidden, after the new text
  Frame();
  Fill(10, 5, 34, 0x17);
  Put(10, 40, "x", 0x1E);
  const std::string out = Frame();
  EXPECT_NE(out.find("\x1b[30X"), std::string::npos) << out;  // one erase for the 30 cells
  EXPECT_LT(out.size(), 30u);
}

TEST_F(RendererBytes, CursorMovesAreTheShortest) {
  screen_.cursor = CursorState{6, 7, 5, 11};
  Frame();
  const struct {
    int row, col;
    const char* bytes;
  } moves[] = {
      {5, 11, ""},      {5, 12, "\x1b[C"},       {5, 20, "\x1b[8C"},
      {5, 18, "\b\b"},  {5, 3, "\x1b[3G"},       {6, 1, "\n\r"},
      {7, 1, "\n"},     {15, 1, "\x1b[8B"},      {2, 1, "\x1b[2d"},
      {1, 1, "\x1b[A"}, {20, 60, "\x1b[20;60H"},
  };
  for (const auto& m : moves) {
    screen_.cursor.row = m.row;
    screen_.cursor.col = m.col;
    EXPECT_EQ(Frame(), m.bytes) << m.row << "," << m.col;
  }
}

TEST_F(RendererBytes, FirstFrameClearsInTheCommonestBlankColour) {
  for (int r = 1; r <= kRows; ++r) Fill(r, 1, 80, 0x1F);
  Put(1, 1, " Title", 0x70);
  const std::string out = Frame();
  EXPECT_EQ(out.rfind("\x1b[;44m\x1b[H\x1b[2J", 0), 0u) << out;
  EXPECT_LT(out.size(), 60u);
}

TEST_F(RendererBytes, ALargerTerminalKeepsItsOwnColoursOutsideTheGrid) {
  test_support::VtModel big(30, 100, true);
  renderer_->SetSize(GridFit(30, 100, 0));
  for (int r = 1; r <= kRows; ++r) Fill(r, 1, 80, 0x1F);
  std::string out;
  renderer_->Render(screen_, out);
  big.Feed(out);
  EXPECT_EQ(big.At(0, 79).bg, 4);
  EXPECT_EQ(big.At(24, 79).bg, 4);
  for (int r = 0; r < 30; ++r)
    for (int c = r < kRows ? kColumns : 0; c < 100; ++c)
      ASSERT_EQ(big.At(r, c).bg, -1) << r << "," << c;
}

}  // namespace
}  // namespace kit
