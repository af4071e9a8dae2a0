/*
 * Finds the shortest byte string that takes the terminal cursor from one cell to another, counting
 * bytes as cost. Best weighs an absolute move against the cheapest pair of vertical and horizontal
 * steps; Cost reports the result, and Append writes it and updates the caller's cursor position.
 * Expanded capabilities are kept in caches that const methods fill on first use. An empty string
 * stands for a capability the terminal lacks.
 */
#include "kit/terminal_moves.h"

#include <algorithm>
#include <utility>

namespace kit {
namespace {

// Far above any real byte count, yet small enough that adding a vertical and a horizontal cost of
// this size stays well within int.
constexpr int kAbsent = 1 << 20;  // the cost of a move the terminal cannot make

void Repeat(std::string& out, const std::string& step, int n) {
  for (int i = 0; i < n; ++i) out += step;
}

}  // namespace

MoveEncoder::ParamMove::ParamMove(std::string capability, int size)
    : capability_(std::move(capability)), expanded_(static_cast<size_t>(size)) {}

// An empty entry means not expanded yet. With size 80, counts 0 to 79 are kept; the reference for
// any other count is overwritten by the next such call on the same thread, even on another
// ParamMove.
const std::string& MoveEncoder::ParamMove::operator()(int n) const {
  static thread_local std::string outside;  // beyond the grid: not worth keeping
  if (n < 0 || n >= static_cast<int>(expanded_.size())) return outside = Param(capability_, n);
  std::string& s = expanded_[static_cast<size_t>(n)];
  if (s.empty()) s = Param(capability_, n);
  return s;
}

MoveEncoder::MoveEncoder(const TerminfoCaps& caps)
    : cup_(caps.cup),
      hpa_(caps.hpa, kColumns),
      vpa_(caps.vpa, kRows),
      cuf_(caps.cuf, kColumns),
      cub_(caps.cub, kColumns),
      cuu_(caps.cuu, kRows),
      cud_(caps.cud, kRows),
      home_(caps.home),
      cr_(caps.carriageReturn),
      up1_(caps.up1),
      down1_(caps.down1),
      left1_(caps.left1),
      right1_(caps.right1) {}

// A missing capability must not count as zero bytes, or it would win every comparison.
int MoveEncoder::Length(const std::string& s) const {
  return s.empty() ? kAbsent : static_cast<int>(s.size());
}

const std::string& MoveEncoder::Cup(int row, int col) const {
  // Keys stay distinct while col is below 1024: row 2, col 5 gives 2053.
  std::string& s = cupCache_[row * 1024 + col];
  if (s.empty()) s = Param(cup_, row, col);
  return s;
}

MoveEncoder::Plan MoveEncoder::Best(const CursorPos& from, int row, int col, bool printing) const {
  Plan best;
  best.cost = kAbsent;
  if (from.known) {
    // With a wrap pending, printing the next character itself moves to the start of the next row,
    // so that target costs nothing, but only if a character follows.
    if (from.pendingWrap ? (printing && row == from.row + 1 && col == 0)
                         : (from.row == row && from.col == col))
      return Plan{};
    best = Relative(from, row, col);
    // No absolute move is shorter than the shortest one there is.
    if (best.cost <= Length(Cup(0, 0))) return best;
  }
  const int absolute =
      (row == 0 && col == 0) ? std::min(Length(home_), Length(Cup(0, 0))) : Length(Cup(row, col));
  // On a tie the relative plan stays.
  if (absolute < best.cost) {
    best = Plan{};
    best.cost = absolute;
    best.cup = true;
  }
  return best;
}

MoveEncoder::Plan MoveEncoder::Relative(const CursorPos& from, int row, int col) const {
  Plan best;
  best.cost = kAbsent;
  const std::array<Option, 4> hs = HorizontalOptions(from, col);
  for (const Option& v : VerticalOptions(from, row)) {
    // Horizontal costs are never negative, so this vertical choice can no longer win; absent ones
    // are skipped here too.
    if (v.cost >= best.cost) continue;
    for (const Option& h : hs) {
      const int cost = v.cost + h.cost;
      // Going down two rows and back to column 0 with one-byte steps and return costs 2 + 1 = 3.
      // On equal cost the option listed first wins.
      if (cost < best.cost) {
        best.cost = cost;
        best.v = static_cast<Vertical>(v.kind);
        best.h = static_cast<Horizontal>(h.kind);
      }
    }
  }
  return best;
}

std::array<MoveEncoder::Option, 3> MoveEncoder::VerticalOptions(const CursorPos& from,
                                                                int row) const {
  // Slots left unfilled keep the absent cost, so their kind is never used.
  std::array<Option, 3> vs = {{{kAbsent, 0}, {kAbsent, 0}, {kAbsent, 0}}};
  const int dv = row - from.row;
  if (dv == 0) {
    vs[0] = {0, static_cast<int>(Vertical::kNone)};
  } else if (dv < 0) {
    vs[0] = {Length(cuu_(-dv)), static_cast<int>(Vertical::kUp)};
    vs[1] = {Steps(up1_, -dv), static_cast<int>(Vertical::kUpSteps)};
    vs[2] = {Length(vpa_(row)), static_cast<int>(Vertical::kAbsolute)};
  } else {
    vs[0] = {Length(cud_(dv)), static_cast<int>(Vertical::kDown)};
    vs[1] = {Steps(down1_, dv), static_cast<int>(Vertical::kDownSteps)};
    vs[2] = {Length(vpa_(row)), static_cast<int>(Vertical::kAbsolute)};
  }
  return vs;
}

std::array<MoveEncoder::Option, 4> MoveEncoder::HorizontalOptions(const CursorPos& from,
                                                                  int col) const {
  // From a pending wrap only absolute columns are reliable, as terminals differ in where the
  // cursor then is.
  std::array<Option, 4> hs = {{{kAbsent, 0}, {kAbsent, 0}, {kAbsent, 0}, {kAbsent, 0}}};
  const int dh = col - from.col;
  if (dh == 0 && !from.pendingWrap) {
    hs[0] = {0, static_cast<int>(Horizontal::kNone)};
    return hs;
  }
  if (col == 0) {
    hs[0] = {Length(cr_), static_cast<int>(Horizontal::kReturn)};
  } else if (!cr_.empty()) {
    // If neither way right exists, the sum exceeds kAbsent and is never picked. With a one-byte
    // return, a 4-byte cuf_ and a 3-byte right1_, column 3 costs 1 + min(4, 9) = 5.
    hs[0] = {static_cast<int>(cr_.size()) + std::min(Length(cuf_(col)), Steps(right1_, col)),
             static_cast<int>(Horizontal::kReturnRight)};
  }
  hs[1] = {Length(hpa_(col)), static_cast<int>(Horizontal::kAbsolute)};
  if (!from.pendingWrap && dh > 0) {
    hs[2] = {Length(cuf_(dh)), static_cast<int>(Horizontal::kRight)};
    hs[3] = {Steps(right1_, dh), static_cast<int>(Horizontal::kRightSteps)};
  } else if (!from.pendingWrap && dh < 0) {
    hs[2] = {Length(cub_(-dh)), static_cast<int>(Horizontal::kLeft)};
    hs[3] = {Steps(left1_, -dh), static_cast<int>(Horizontal::kLeftSteps)};
  }
  return hs;
}

int MoveEncoder::Steps(const std::string& step, int n) const {
  return step.empty() ? kAbsent : n * static_cast<int>(step.size());
}

int MoveEncoder::Cost(const CursorPos& from, int row, int col, bool printing) const {
  return Best(from, row, col, printing).cost;
}

// Best gets the same inputs as in Cost, so the bytes added match the cost reported.
void MoveEncoder::Append(std::string& out, CursorPos& from, int row, int col, bool printing) const {
  const Plan plan = Best(from, row, col, printing);
  if (plan.cup) {
    AppendAbsolute(out, row, col);
  } else {
    AppendVertical(out, plan.v, row, row - from.row);
    AppendHorizontal(out, plan.h, col, col - from.col);
  }
  from.row = row;
  from.col = col;
  from.known = true;
  // After a free wrap this holds only once the character is printed, so a caller passing printing
  // must print next.
  from.pendingWrap = false;
}

void MoveEncoder::AppendAbsolute(std::string& out, int row, int col) const {
  // Must agree with the minimum taken in Best, or the cost would be wrong.
  if (row == 0 && col == 0 && Length(home_) <= Length(Cup(0, 0))) {
    out += home_;
  } else {
    out += Cup(row, col);
  }
}

void MoveEncoder::AppendVertical(std::string& out, Vertical v, int row, int dv) const {
  switch (v) {
    case Vertical::kNone:
      break;
    case Vertical::kAbsolute:
      out += vpa_(row);
      break;
    case Vertical::kUp:
      // dv is negative on the way up, while the capability takes a positive count.
      out += cuu_(-dv);
      break;
    case Vertical::kUpSteps:
      Repeat(out, up1_, -dv);
      break;
    case Vertical::kDown:
      out += cud_(dv);
      break;
    case Vertical::kDownSteps:
      Repeat(out, down1_, dv);
      break;
  }
}

void MoveEncoder::AppendHorizontal(std::string& out, Horizontal h, int col, int dh) const {
  switch (h) {
    case Horizontal::kNone:
      break;
    case Horizontal::kAbsolute:
      out += hpa_(col);
      break;
    case Horizontal::kReturn:
      out += cr_;
      break;
    case Horizontal::kReturnRight:
      out += cr_;
      // Repeats the choice behind the minimum in HorizontalOptions; the two must change together.
      if (Length(cuf_(col)) <= Steps(right1_, col)) {
        out += cuf_(col);
      } else {
        Repeat(out, right1_, col);
      }
      break;
    case Horizontal::kRight:
      out += cuf_(dh);
      break;
    case Horizontal::kRightSteps:
      Repeat(out, right1_, dh);
      break;
    case Horizontal::kLeft:
      out += cub_(-dh);
      break;
    case Horizontal::kLeftSteps:
      Repeat(out, left1_, -dh);
      break;
  }
}

}  // namespace kit
