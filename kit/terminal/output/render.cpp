/*
 * Repaints a terminal in three steps: Compose packs the wanted cells into 32-bit keys in want_,
 * PaintShortest compares them with the keys in state_ and appends bytes, and PlaceCursor settles
 * the cursor last. Painting works on a State passed by reference, so rival frames can be tried on
 * copies and only the winner becomes state_. Helpers must record in that State what their bytes do
 * to cells, cursor, colours and character set, because later comparisons and cost estimates rely
 * on it. SetSize lays out the grid and, through Invalidate, discards what state_ claims.
 */
#include "kit/terminal/output/render.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kit {
namespace {

// A cell's look packed in 32 bits: glyph number (the lowest code with that glyph), then the
// colours and attributes its SgrWant asks for. Equal looks show alike.
constexpr std::uint32_t PackColor(int color) { return static_cast<std::uint32_t>(color + 3); }
// The mask drops the fields packed above the colour, so callers only need to shift. Colour -3 is
// stored as 0 and colour 15 as 18, which fits in five bits.
constexpr int UnpackColor(std::uint32_t bits) { return static_cast<int>(bits & 31) - 3; }

// Bits 0-7 hold the glyph, 8-12 the foreground, 13-17 the background, 18-21 attrs and 22-25 care.
// Foreground 7 is stored as 10, which adds 10 << 8 = 0xA00. While attrs and care keep to four bits
// the top six bits stay zero, so no key equals kUnknownCell and an unknown cell compares as
// changed.
std::uint32_t MakeKey(std::uint8_t glyph, const SgrWant& w) {
  return glyph | PackColor(w.fg) << 8 | PackColor(w.bg) << 13 |
         static_cast<std::uint32_t>(w.attrs) << 18 | static_cast<std::uint32_t>(w.care) << 22;
}
std::uint8_t GlyphOf(std::uint32_t key) { return static_cast<std::uint8_t>(key & 0xFF); }
int FgOf(std::uint32_t key) { return UnpackColor(key >> 8); }
int BgOf(std::uint32_t key) { return UnpackColor(key >> 13); }
SgrWant WantOf(std::uint32_t key) {
  SgrWant w;
  w.fg = FgOf(key);
  w.bg = BgOf(key);
  w.attrs = static_cast<std::uint8_t>((key >> 18) & 15);
  w.care = static_cast<std::uint8_t>((key >> 22) & 15);
  return w;
}

constexpr std::uint8_t kBlankGlyph = 0;  // every blank code has glyph number 0
constexpr int kMaxReprint = 8;           // longer gaps are always cheaper to move over

// The glyph table in the codeset, the line-drawing set used where the terminal can switch to it.
GlyphTable GlyphsFor(std::string_view codesetName, const TerminfoCaps& caps) {
  Codeset codeset{std::string(codesetName)};
  // Without a sequence that selects the line-drawing set, its characters are withheld from the
  // table, since they could not be shown.
  return GlyphTable(codeset, caps.lineSetOn.empty() ? std::string() : caps.lineSetChars);
}

}  // namespace

TerminalRenderer::TerminalRenderer(const TerminfoCaps& caps, ColorDepth depth,
                                   std::string_view codeset)
    : glyphs_(GlyphsFor(codeset, caps)),
      sgr_(caps, depth),
      moves_(caps),
      ech_(caps.ech),
      clearLine_(caps.clearLine),
      clearToEnd_(caps.clearToEnd),
      clear_(caps.clear),
      lineSetOn_(caps.lineSetOn),
      lineSetOff_(caps.lineSetOff),
      wrapOff_(caps.wrapOff),
      wrapOn_(caps.wrapOn),
      cursorHide_(caps.cursorHide),
      cursorNormal_(caps.cursorNormal),
      shapeUnderline_(Param(caps.setShape, 3)),  // blinking, like the PC's hardware cursor
      shapeBlock_(Param(caps.setShape, 1)),
      eraseInColor_(caps.eraseInColor),
      autoMargins_(caps.autoMargins),
      eatsNewline_(caps.eatsNewline),
      moveInStandout_(caps.moveInStandout),
      depth_(depth) {
  // One glyph from the line-drawing set is enough to turn on the tracking of State::lineSet;
  // otherwise the painting code skips it.
  for (int code = 0; code < 256; ++code)
    usesLineSet_ |= glyphs_[static_cast<std::uint8_t>(code)].lineSet;
  // The empty check matters because find of an empty string succeeds at 0, which would make every
  // reset look as if it switched the character set.
  resetLeavesLineSet_ =
      !lineSetOff_.empty() && caps.attrsOff.find(lineSetOff_) != std::string::npos;
  // Styles are resolved once per attribute byte, so Compose needs only table lookups per cell.
  // styleKey_ keeps its glyph bits at 0 so that a glyph number can be ORed in.
  for (int attr = 0; attr < 256; ++attr) {
    const TerminalStyle style = StyleFor(static_cast<std::uint8_t>(attr), depth);
    styleKey_[static_cast<size_t>(attr)] = MakeKey(0, sgr_.WantFor(style, false));
    blankKey_[static_cast<size_t>(attr)] = MakeKey(kBlankGlyph, sgr_.WantFor(style, true));
    invisible_[static_cast<size_t>(attr)] = style.invisible;
    const std::uint32_t blank = blankKey_[static_cast<size_t>(attr)];
    blankColor_[static_cast<size_t>(attr)] =
        static_cast<std::int8_t>(Erasable(blank) ? BgOf(blank) + 3 : -1);
  }
  // This also gives want_ and state_.cells their first contents, so it has to run before a frame
  // is composed.
  SetSize(GridFit(kRows, kColumns, 0));
}

void TerminalRenderer::SetSize(const GridFit& fit) {
  fit_ = fit;
  rows_ = fit.Rows();
  cols_ = fit.Cols();
  shownRows_ = 0;
  // A grid row that is not shown gives -1 and adds nothing, so the result is one past the lowest
  // terminal row in use.
  for (int g = 0; g < kRows; ++g) shownRows_ = std::max(shownRows_, TerminalRow(g) + 1);
  width_ = std::min(cols_, kColumns);
  want_.fill(kUnknownCell);
  Invalidate();
}

void TerminalRenderer::Invalidate() {
  state_.cells.fill(kUnknownCell);
  state_.cursor = CursorPos{};
  state_.sgr = SgrState{};
  state_.lineSet = -1;
  // With this false, PaintShortest has no difference to offer and must start from a clear. The -1
  // values here make the cursor's visibility and shape be sent again.
  screenKnown_ = false;
  cursorVisible_ = -1;
  shape_ = -1;
}

void TerminalRenderer::Compose(const Screen& screen) {
  glyphCells_ = 0;
  blankCounts_.fill(0);
  for (int g = 0; g < kRows; ++g) {
    const int t = TerminalRow(g);
    if (t < 0) continue;
    // Both arrays keep a stride of kColumns even when width_ is smaller; the columns beyond width_
    // are not written and stay kUnknownCell.
    const Cell* cells = &screen.cells[static_cast<size_t>(g * kColumns)];
    std::uint32_t* out = &want_[static_cast<size_t>(t * kColumns)];
    for (int c = 0; c < width_; ++c) {
      const Cell cell = cells[c];
      const std::uint8_t glyph = glyphs_.Id(cell.ch);
      // An invisible attribute turns any character into a blank, so such cells can be erased and
      // compare equal whatever character they hold.
      const bool blank = glyph == kBlankGlyph || invisible_[cell.attr];
      if (blank) {
        out[c] = blankKey_[cell.attr];
        if (blankColor_[cell.attr] >= 0)
          ++blankCounts_[static_cast<std::uint8_t>(blankColor_[cell.attr])];
      } else {
        out[c] = glyph | styleKey_[cell.attr];
        ++glyphCells_;
      }
    }
  }
  // The tail of the screen that one erase to the end could paint.
  tailStart_ = shownRows_ * kColumns;
  tailKey_ = 0;
  // On a narrower terminal the unwritten columns would break the run, so no tail is looked for.
  // tailStart_ then stays at the end of the shown rows, where no run of blanks can begin.
  if (width_ == kColumns && tailStart_ > 0) {
    const std::uint32_t last = want_[static_cast<size_t>(tailStart_ - 1)];
    if (Erasable(last) && MayErasePastGrid(last)) {
      tailKey_ = last;
      while (tailStart_ > 0 && want_[static_cast<size_t>(tailStart_ - 1)] == last) --tailStart_;
    }
  }
}

TerminalRenderer::CursorTarget TerminalRenderer::CursorOf(const CursorState& cursor) const {
  CursorTarget t;
  t.shape = ShapeFor(cursor.startLine, cursor.endLine);
  // Cursor coordinates are 1-based. One outside the shown columns returns with placed and visible
  // false, but its shape is still applied.
  if (cursor.row < 1 || cursor.row > kRows || cursor.col < 1 || cursor.col > width_) return t;
  t.row = TerminalRow(cursor.row - 1);
  t.col = cursor.col - 1;
  t.placed = t.row >= 0;
  t.visible = t.placed && !cursor.Hidden();
  return t;
}

void TerminalRenderer::Render(const Screen& screen, std::string& out) {
  Compose(screen);
  const CursorTarget target = CursorOf(screen.cursor);
  // A cursor that ends hidden goes first, so it is not seen running over the screen.
  if (!target.visible) HideCursor(out);
  PaintShortest(out);
  PlaceCursor(target, out);
}

void TerminalRenderer::HideCursor(std::string& out) {
  // Without a hide sequence cursorVisible_ keeps its value, since nothing was sent that could
  // change it.
  if (cursorVisible_ == 0 || cursorHide_.empty()) return;
  out += cursorHide_;
  cursorVisible_ = 0;
}

void TerminalRenderer::PaintShortest(std::string& out) {
  // The frame as a difference from what is shown, and as a clear (in the commonest blank
  // background, where erasing paints in colour) and a repaint; the shortest goes out.
  std::optional<Frame> best;
  if (screenKnown_) {
    // The difference is painted on a copy, leaving state_ as the common starting point for the
    // clears tried below.
    best.emplace().state = state_;
    PaintFrame(best->state, best->bytes);
  }
  // A clear costs at least a byte for every glyph, so small changes never try one.
  if (!best || glyphCells_ < static_cast<int>(best->bytes.size())) {
    for (const int bg : ClearCandidates()) {
      // This sharper bound also counts blanks in other backgrounds, and saves painting a candidate
      // that cannot win.
      if (best && CellsNotBlank(bg) >= static_cast<int>(best->bytes.size())) continue;
      Frame cleared{std::string(), state_};
      Clear(cleared.state, cleared.bytes, bg);
      PaintFrame(cleared.state, cleared.bytes);
      // Only a strictly shorter frame replaces the best, so on a tie the difference wins over a
      // clear.
      if (!best || cleared.bytes.size() < best->bytes.size()) best = std::move(cleared);
    }
  }
  // ClearCandidates is never empty, so there is a frame.
  out += best->bytes;
  // The state must come from the same frame as the bytes, or the next difference would start from
  // a screen the terminal does not show.
  state_ = best->state;
  screenKnown_ = true;
}

int TerminalRenderer::CellsNotBlank(int bg) const {
  // Every cell that is not that blank costs a byte at least after a clear.
  const std::uint32_t blank = MakeKey(kBlankGlyph, sgr_.EraseWant(bg));
  int count = 0;
  for (int i = 0; i < shownRows_ * kColumns; ++i) count += want_[static_cast<size_t>(i)] != blank;
  return count;
}

void TerminalRenderer::PlaceCursor(const CursorTarget& target, std::string& out) {
  // A hidden cursor is put in its place too: screen readers and magnifiers follow it.
  if (target.placed) {
    const CursorPos& at = state_.cursor;
    // A cursor waiting to wrap is shown in the last column already.
    if (!(at.known && at.pendingWrap && at.row == target.row && at.col == target.col))
      MoveTo(state_, out, target.row, target.col, false);
  }
  // The cursor is shown only after its move, so it does not appear first at the place where
  // painting ended.
  if (target.visible && cursorVisible_ != 1) {
    out += cursorNormal_;
    cursorVisible_ = 1;
  }
  if (shape_ != static_cast<int>(target.shape)) {
    out += target.shape == CursorShape::kUnderline ? shapeUnderline_ : shapeBlock_;
    shape_ = static_cast<int>(target.shape);
  }
}

std::vector<int> TerminalRenderer::ClearCandidates() const {
  // Where a clear paints in colour, the commonest blank background (and the next one if it
  // is nearly as common); otherwise the terminal's default background, the only one a clear
  // gives there.
  if (depth_ == ColorDepth::kMono) return {kAnyColor};
  // A coloured clear would also paint the terminal's area outside the grid, so it is considered
  // only when the grid covers the whole terminal.
  if (!eraseInColor_ || rows_ != shownRows_ || cols_ != kColumns) return {kDefaultColor};
  const auto& counts = blankCounts_;
  int first = 0;
  int second = 0;
  // Indexes are background + 3. With 500 blanks in background 0 and 900 in background 1, index 3
  // leads until index 4 overtakes it and pushes it to second. As 500 * 2 >= 900, the picks are 1
  // and then 0; with 400 blanks in background 0 only 1 would be tried.
  for (int i = 1; i < 19; ++i) {
    const auto n = counts[static_cast<size_t>(i)];
    if (n > counts[static_cast<size_t>(first)]) {
      second = first;
      first = i;
    } else if (n > counts[static_cast<size_t>(second)] || second == first) {
      second = i;
    }
  }
  if (counts[static_cast<size_t>(first)] == 0) return {kDefaultColor};
  std::vector<int> picks = {first - 3};
  if (second != first &&
      counts[static_cast<size_t>(second)] * 2 >= counts[static_cast<size_t>(first)])
    picks.push_back(second - 3);
  return picks;
}

void TerminalRenderer::PaintFrame(State& s, std::string& out) const {
  for (int r = 0; r < shownRows_; ++r)
    if (!PaintRow(s, out, r)) return;
}

bool TerminalRenderer::PaintRow(State& s, std::string& out, int row) const {
  const std::uint32_t* want = &want_[static_cast<size_t>(row * kColumns)];
  std::uint32_t* have = &s.cells[static_cast<size_t>(row * kColumns)];
  int first = 0;
  while (first < width_ && want[first] == have[first]) ++first;
  if (first == width_) return true;
  // No lower bound is needed, because the cell at first differs and stops the scan.
  int last = width_ - 1;
  while (want[last] == have[last]) --last;
  int x = first;
  while (x <= last) {
    if (want[x] == have[x]) {
      x = PaintUnchanged(s, out, row, x, last);
    } else if (Erasable(want[x])) {
      x = PaintBlanks(s, out, row, x, last);
    } else {
      // PutCell sets position, colours and character set for the first cell; PutGlyphRun then adds
      // bare glyphs that need no more than that.
      PutCell(s, out, row, x);
      x = PutGlyphRun(s, out, row, x + 1, last);
    }
    if (x < 0) return false;
  }
  return true;
}

int TerminalRenderer::PaintUnchanged(State& s, std::string& out, int row, int col, int last) const {
  const std::uint32_t* want = &want_[static_cast<size_t>(row * kColumns)];
  const std::uint32_t* have = &s.cells[static_cast<size_t>(row * kColumns)];
  int next = col + 1;
  while (want[next] == have[next]) ++next;  // next <= last
  // Unchanged blanks that run on to the next change can be erased with it.
  int run = col;
  while (run < next && want[run + 1] == want[col]) ++run;
  // If cells 10 to 13 are unchanged, 14 changes and all five want the same blank, run reaches next
  // = 14 and the blanks are painted from 10. The changed cell at next also stops the backward scan
  // in BlankRunAt.
  if (run >= next && Erasable(want[col])) return PaintBlanks(s, out, row, col, last);
  // Reprinting goes through PutCell so the state follows it. Either way the caller resumes at
  // next, the changed cell.
  if (ReprintCheaper(s, row, col, next))
    for (int i = col; i < next; ++i) PutCell(s, out, row, i);
  return next;
}

int TerminalRenderer::PutGlyphRun(State& s, std::string& out, int row, int col, int last) const {
  const std::uint32_t* want = &want_[static_cast<size_t>(row * kColumns)];
  std::uint32_t* have = &s.cells[static_cast<size_t>(row * kColumns)];
  // Shifting out the glyph leaves colours, attributes and care, which must be identical for glyphs
  // to follow without a new colour sequence.
  const std::uint32_t look = want[col - 1] >> 8;
  int x = col;
  while (x <= last && x + 1 < cols_ && want[x] != have[x] && want[x] >> 8 == look) {
    const TerminalGlyph& g = glyphs_[GlyphOf(want[x])];
    // A blank or a glyph from the other character set ends the run, and PaintRow decides how to
    // paint it.
    if (g.blank || (usesLineSet_ && s.lineSet != (g.lineSet ? 1 : 0))) break;
    out.append(g.bytes, g.length);
    have[x] = want[x];
    ++x;
  }
  // The row and the known flag are still right from PutCell; only the column has moved, by one for
  // each glyph.
  if (x > col) s.cursor.col = x;
  return x;
}

void TerminalRenderer::PutCell(State& s, std::string& out, int row, int col) const {
  const std::uint32_t key = want_[static_cast<size_t>(row * kColumns + col)];
  const TerminalGlyph& glyph = glyphs_[GlyphOf(key)];
  const bool corner = row == rows_ - 1 && col == cols_ - 1;
  if (corner && autoMargins_ && !eatsNewline_ && wrapOff_.empty()) {
    // The terminal would scroll after the last cell and cannot be told not to: leave it.
    s.cells[static_cast<size_t>(row * kColumns + col)] = key;
    return;
  }
  // The order matters: MoveTo may turn attributes off, so colours come after it, and SetSgr may
  // leave the character set unknown, so that is checked last.
  MoveTo(s, out, row, col, true);
  SetSgr(s, out, WantOf(key));
  if (usesLineSet_ && !glyph.blank && s.lineSet != (glyph.lineSet ? 1 : 0)) {
    out += glyph.lineSet ? lineSetOn_ : lineSetOff_;
    s.lineSet = glyph.lineSet ? 1 : 0;
  }
  const bool noWrap = corner && autoMargins_ && !eatsNewline_;
  if (noWrap) out += wrapOff_;
  out.append(glyph.bytes, glyph.length);
  if (noWrap) out += wrapOn_;
  s.cells[static_cast<size_t>(row * kColumns + col)] = key;
  if (col + 1 < cols_) {
    s.cursor.col = col + 1;
  } else if (autoMargins_ && eatsNewline_ && !noWrap) {
    // The terminal holds the cursor in the last column until the next glyph. Without automatic
    // margins none of these branches runs and the recorded position stays.
    s.cursor.pendingWrap = true;
  } else if (autoMargins_ || noWrap) {
    s.cursor.known = false;  // wrapped (or not, by terminal): ask for an absolute move
  }
}

int TerminalRenderer::PaintBlanks(State& s, std::string& out, int row, int col, int last) const {
  const BlankRun run = BlankRunAt(s, row, col, last);
  // The erase to the end goes first because it completes this row and the rows below it; -1 tells
  // PaintRow and PaintFrame to stop.
  if (EraseToEnd(s, out, run)) return -1;
  const BlankWay way = CheapestWay(s, run);
  if (way == BlankWay::kPrint) {
    for (int i = col; i <= run.changedEnd; ++i) PutCell(s, out, row, i);
    return run.changedEnd + 1;
  }
  // The colours are set after the move, which may reset attributes, and before the erase, which on
  // some terminals paints in the current background.
  MoveTo(s, out, row, col, false);
  SetSgr(s, out, WantOf(run.key));
  const auto first = s.cells.begin() + row * kColumns + col;
  if (way == BlankWay::kClearLine) {
    out += clearLine_;
    // CheapestWay allows this only when the run reaches the last shown column, so the whole rest
    // of the row wants this key.
    std::fill(first, s.cells.begin() + row * kColumns + width_, run.key);
    return width_;
  }
  // Erasing characters leaves the cursor at col, so only the cells are updated and the cursor
  // record stays valid.
  out += Ech(run.Changed());
  std::fill(first, first + run.Changed(), run.key);
  return run.changedEnd + 1;
}

TerminalRenderer::BlankRun TerminalRenderer::BlankRunAt(const State& s, int row, int col,
                                                        int last) const {
  const std::uint32_t* want = &want_[static_cast<size_t>(row * kColumns)];
  const std::uint32_t* have = &s.cells[static_cast<size_t>(row * kColumns)];
  BlankRun run;
  run.row = row;
  run.col = col;
  run.key = want[col];
  run.end = col;
  while (run.end + 1 < width_ && want[run.end + 1] == run.key) ++run.end;
  // If blanks run from 5 to 40, the changes are at 5 to 12, 20 and 45, and last is 45, then end is
  // 40, changedEnd is 20 and next is 45. The unchanged cells 13 to 19 are painted along with the
  // run.
  run.changedEnd = std::min(run.end, last);
  while (want[run.changedEnd] == have[run.changedEnd]) --run.changedEnd;
  run.next = run.changedEnd + 1;
  while (run.next <= last && want[run.next] == have[run.next]) ++run.next;
  if (run.next > last) run.next = -1;
  return run;
}

bool TerminalRenderer::EraseToEnd(State& s, std::string& out, const BlankRun& run) const {
  // Only when the rest of the screen is this blank and changes remain below this run.
  const int flat = run.row * kColumns + run.col;
  if (clearToEnd_.empty() || flat < tailStart_ || run.key != tailKey_) return false;
  // With no change after this run, the ways that CheapestWay compares are enough, so this erase is
  // left unused.
  bool later = false;
  for (size_t i = static_cast<size_t>(run.row * kColumns + run.end) + 1;
       i < s.cells.size() && !later; ++i)
    later = want_[i] != s.cells[i];
  if (!later) return false;
  MoveTo(s, out, run.row, run.col, false);
  SetSgr(s, out, WantOf(run.key));
  out += clearToEnd_;
  std::fill(s.cells.begin() + flat, s.cells.end(), run.key);
  // The fill also covered the rows below the grid. Copying want_ back there keeps them equal to
  // what is wanted, so they do not pass for changes later.
  std::copy(want_.begin() + shownRows_ * kColumns, want_.end(),
            s.cells.begin() + shownRows_ * kColumns);
  return true;
}

TerminalRenderer::BlankWay TerminalRenderer::CheapestWay(const State& s,
                                                         const BlankRun& run) const {
  const int row = run.row;
  const int sgrCost = sgr_.Cost(s.sgr, WantOf(run.key));
  // A copy stands for the cursor after the run, so the move on to the next change can be priced
  // without touching the real state.
  CursorPos after = s.cursor;
  after.known = true;
  after.pendingWrap = false;
  after.row = row;
  after.col = run.changedEnd + 1;
  const int print = moves_.Cost(s.cursor, row, run.col, true) + sgrCost + run.Changed() +
                    (run.next >= 0 ? moves_.Cost(after, row, run.next, true) : 0);
  const int moveHere = moves_.Cost(s.cursor, row, run.col, false) + sgrCost;
  // An erase does not advance the cursor, so the onward move is priced from the run's first
  // column.
  after.col = run.col;
  // This large value marks a way the terminal lacks, so that it cannot beat printing.
  int erase = 1 << 20;
  if (!ech_.empty())
    erase = moveHere + static_cast<int>(Ech(run.Changed()).size()) +
            (run.next >= 0 ? moves_.Cost(after, row, run.next, true) : 0);
  int line = 1 << 20;
  if (!clearLine_.empty() && run.end == width_ - 1 &&
      (cols_ == kColumns || MayErasePastGrid(run.key)))
    line = moveHere + static_cast<int>(clearLine_.size());
  // For five blanks up to the row's end, with no move or colour cost, printing takes 5 bytes, ESC
  // [ 5 X takes 4 and ESC [ K takes 3, so the line is cleared. With three blanks printing ties at
  // 3 and wins.
  if (print <= erase && print <= line) return BlankWay::kPrint;
  return line < erase ? BlankWay::kClearLine : BlankWay::kErase;
}

bool TerminalRenderer::ReprintCheaper(const State& s, int row, int from, int to) const {
  // The estimate holds only when the cursor already stands on the first unchanged cell; anywhere
  // else reprinting would need a move of its own.
  if (to - from > kMaxReprint || !s.cursor.known || s.cursor.pendingWrap || s.cursor.row != row ||
      s.cursor.col != from)
    return false;
  const std::uint32_t* want = &want_[static_cast<size_t>(row * kColumns)];
  // Returns the bytes needed to select the glyph's character set and updates set, so a loop over
  // cells pays for each switch once.
  auto lineSetCost = [&](int& set, const TerminalGlyph& g) {
    if (!usesLineSet_ || g.blank || set == (g.lineSet ? 1 : 0)) return 0;
    set = g.lineSet ? 1 : 0;
    return static_cast<int>((g.lineSet ? lineSetOn_ : lineSetOff_).size());
  };
  const TerminalGlyph& target = glyphs_[GlyphOf(want[to])];
  int set = s.lineSet;
  // Both sides include the colours and character set of the target cell, since reprinting may
  // leave them different from a plain move.
  const int move = moves_.Cost(s.cursor, row, to, true) + sgr_.Cost(s.sgr, WantOf(want[to])) +
                   lineSetCost(set, target);
  set = s.lineSet;
  SgrState sgr = s.sgr;
  int cost = 0;
  // Passing &sgr carries the colours from cell to cell. Two cells in the present look cost 2 bytes
  // against 4 for a move such as ESC [ 2 C, so they are reprinted; the loop stops once it can no
  // longer win.
  for (int i = from; i < to && cost < move; ++i) {
    const TerminalGlyph& g = glyphs_[GlyphOf(want[i])];
    cost += sgr_.Cost(sgr, WantOf(want[i]), &sgr) + lineSetCost(set, g) + g.length;
  }
  cost += sgr_.Cost(sgr, WantOf(want[to])) + lineSetCost(set, target);
  return cost < move;
}

void TerminalRenderer::MoveTo(State& s, std::string& out, int row, int col, bool printing) const {
  const CursorPos& at = s.cursor;
  if (at.known && !at.pendingWrap && at.row == row && at.col == col) return;
  // Terminals without msgr may move wrongly with attributes on.
  if (!moveInStandout_ && (!s.sgr.known || s.sgr.attrs != 0) &&
      moves_.Cost(s.cursor, row, col, printing) > 0) {
    SgrWant plain;
    plain.care = kSgrAll;
    SetSgr(s, out, plain);
  }
  moves_.Append(out, s.cursor, row, col, printing);
}

void TerminalRenderer::SetSgr(State& s, std::string& out, const SgrWant& want) const {
  if (SgrEncoder::Satisfies(s.sgr, want)) return;
  bool reset = false;
  sgr_.Append(out, s.sgr, want, &reset);
  // The flag comes back set only when the terminfo reset string was sent; a combined sequence does
  // not contain that string and leaves the character set alone.
  if (reset && resetLeavesLineSet_) s.lineSet = -1;
}

void TerminalRenderer::Clear(State& s, std::string& out, int bg) const {
  const SgrWant blank = sgr_.EraseWant(bg);
  // The background must be set before the clear, because terminals that erase in colour fill with
  // the current one.
  SetSgr(s, out, blank);
  if (!clear_.empty()) {
    out += clear_;
    // Clearing also homes the cursor, so its position is known afterwards even if it was not
    // before.
    s.cursor = CursorPos{0, 0, true, false};
  } else if (!clearToEnd_.empty()) {
    MoveTo(s, out, 0, 0, false);
    out += clearToEnd_;
  } else {
    return;  // nothing clears: every cell is drawn
  }
  s.cells.fill(MakeKey(kBlankGlyph, blank));
}

bool TerminalRenderer::Erasable(std::uint32_t key) const {
  // A plain blank: no foreground shows, and no reverse video or underline (in monochrome the
  // colours are never set, so only the attributes tell).
  if (GlyphOf(key) != kBlankGlyph || FgOf(key) != kAnyColor ||
      (WantOf(key).attrs & (kSgrReverse | kSgrUnderline)) != 0)
    return false;
  // Without bce an erase leaves the default background, whatever the colours.
  const int bg = BgOf(key);
  return eraseInColor_ || bg == kDefaultColor || bg == kAnyColor;
}

// An erase that runs beyond the grid may leave only the default background there; a coloured one
// would tint the margin, so it needs a grid that fills the terminal.
bool TerminalRenderer::MayErasePastGrid(std::uint32_t key) const {
  const int bg = BgOf(key);
  return (rows_ == shownRows_ && cols_ == kColumns) || bg == kDefaultColor || bg == kAnyColor;
}

const std::string& TerminalRenderer::Ech(int n) const {
  // n must lie within 0 to kColumns, the size of the cache. Each count is expanded once and
  // reused, as CheapestWay asks for it merely to compare lengths.
  std::string& s = echCache_[static_cast<size_t>(n)];
  if (s.empty()) s = Param(ech_, n);
  return s;
}

}  // namespace kit
