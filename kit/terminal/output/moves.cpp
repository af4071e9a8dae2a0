/*
 * Plans a cursor move by comparing byte counts, then appends the bytes of the chosen plan. Best
 * weighs a relative move, the cheapest pairing of a vertical and a horizontal option, against an
 * absolute one; Cost reports the result and Append carries it out and updates the caller's
 * CursorPos. Expanded sequences are kept in mutable caches that even const calls fill, so threads
 * sharing an encoder need their own locking.
 */
#include "kit/terminal/output/moves.h"

#include <algorithm>
#include <utility>

namespace kit {

MoveEncoder::ParamMove::ParamMove(std::string capability, int size)
    : capability_(std::move(capability)), expanded_(static_cast<size_t>(size)) {}

const std::string& MoveEncoder::ParamMove::operator()(int n) const {
  // One string serves every ParamMove on the thread, so a reference to it holds only until the
  // next argument outside the grid.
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

int MoveEncoder::Length(const std::string& s) const {
  return s.empty() ? kAbsent : static_cast<int>(s.size());
}

// The key is unique only while col stays from 0 to 1023: row 2, column 5 gives 2053. References
// stay valid as the map grows, since unordered_map does not move its elements.
const std::string& MoveEncoder::Cup(int row, int col) const {
  std::string& s = cupCache_[row * 1024 + col];
  if (s.empty()) s = Param(cup_, row, col);
  return s;
}

MoveEncoder::Plan MoveEncoder::Best(const CursorPos& from, int row, int col, bool printing) const {
  Plan best;
  best.cost = kAbsent;
  if (from.known) {
    // A pending wrap makes the move free only when a glyph follows at the start of the next row.
    // Staying on the same cell is not free then, because the column is unreliable.
    if (from.pendingWrap ? (printing && row == from.row + 1 && col == 0)
                         : (from.row == row && from.col == col))
      return Plan{};
    best = Relative(from, row, col);
    // No absolute move is shorter than the shortest one there is.
    if (best.cost <= Length(Cup(0, 0))) return best;
  }
  const int absolute =
      (row == 0 && col == 0) ? std::min(Length(home_), Length(Cup(0, 0))) : Length(Cup(row, col));
  // On a tie the relative move stays.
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
  const std::array<Axis, 4> hs = HorizontalOptions(from, col);
  for (const Axis& v : VerticalOptions(from, row)) {
    // Horizontal costs are never negative, so this vertical option could not beat the best pair.
    // As best starts at kAbsent, a pair with a missing half is never taken either.
    if (v.cost >= best.cost) continue;
    for (const Axis& h : hs) {
      const int cost = v.cost + h.cost;
      if (cost < best.cost) {
        best.cost = cost;
        best.v = v;
        best.h = h;
      }
    }
  }
  return best;
}

std::array<MoveEncoder::Axis, 3> MoveEncoder::VerticalOptions(const CursorPos& from,
                                                              int row) const {
  std::array<Axis, 3> vs{};
  const int dv = row - from.row;
  // With the row already right, the other two options keep their default cost kAbsent and drop
  // out.
  if (dv == 0) {
    vs[0].cost = 0;
    return vs;
  }
  vs[0] = dv < 0 ? ParamAxis(cuu_, -dv) : ParamAxis(cud_, dv);
  vs[1] = dv < 0 ? StepAxis(up1_, -dv) : StepAxis(down1_, dv);
  vs[2] = ParamAxis(vpa_, row);
  return vs;
}

std::array<MoveEncoder::Axis, 4> MoveEncoder::HorizontalOptions(const CursorPos& from,
                                                                int col) const {
  // From a pending wrap only absolute columns are reliable, as terminals differ in where the
  // cursor then is.
  std::array<Axis, 4> hs{};
  const int dh = col - from.col;
  if (dh == 0 && !from.pendingWrap) {
    hs[0].cost = 0;
    return hs;
  }
  if (col == 0) {
    hs[0] = StepAxis(cr_, 1);
  } else if (!cr_.empty()) {
    // After the carriage return the column is 0, so the distance to the right is col itself. For
    // column 3, a 4-byte cuf beats three 3-byte steps, and a 1-byte return makes the total 5.
    hs[0] =
        Length(cuf_(col)) <= Steps(right1_, col) ? ParamAxis(cuf_, col) : StepAxis(right1_, col);
    hs[0].cost += static_cast<int>(cr_.size());
    hs[0].returnFirst = true;
  }
  hs[1] = ParamAxis(hpa_, col);
  if (!from.pendingWrap && dh > 0) {
    hs[2] = ParamAxis(cuf_, dh);
    hs[3] = StepAxis(right1_, dh);
  } else if (!from.pendingWrap && dh < 0) {
    hs[2] = ParamAxis(cub_, -dh);
    hs[3] = StepAxis(left1_, -dh);
  }
  return hs;
}

MoveEncoder::Axis MoveEncoder::ParamAxis(const ParamMove& move, int n) const {
  // The axis points at the move, not at a copy, so a plan must not outlive the encoder.
  return Axis{Length(move(n)), false, &move, nullptr, n};
}

MoveEncoder::Axis MoveEncoder::StepAxis(const std::string& step, int n) const {
  return Axis{Steps(step, n), false, nullptr, &step, n};
}

int MoveEncoder::Steps(const std::string& step, int n) const {
  return step.empty() ? kAbsent : n * static_cast<int>(step.size());
}

int MoveEncoder::Cost(const CursorPos& from, int row, int col, bool printing) const {
  return Best(from, row, col, printing).cost;
}

void MoveEncoder::Append(std::string& out, CursorPos& from, int row, int col, bool printing) const {
  const Plan plan = Best(from, row, col, printing);
  if (plan.cup) {
    AppendAbsolute(out, row, col);
  } else {
    AppendAxis(out, plan.v);
    AppendAxis(out, plan.h);
  }
  // The position is recorded as reached even when a pending wrap made the move free and nothing
  // was appended; the caller must then write the glyph next, or the terminal's cursor is still on
  // the old row.
  from.row = row;
  from.col = col;
  from.known = true;
  from.pendingWrap = false;
}

void MoveEncoder::AppendAbsolute(std::string& out, int row, int col) const {
  // Must choose as Best priced it, so that the bytes match the cost. A missing home has length
  // kAbsent and loses to any real cup.
  if (row == 0 && col == 0 && Length(home_) <= Length(Cup(0, 0))) {
    out += home_;
  } else {
    out += Cup(row, col);
  }
}

void MoveEncoder::AppendAxis(std::string& out, const Axis& axis) const {
  // The return goes first because the move after it counts from column 0. An axis with neither
  // pointer set appends nothing, which is how an unchanged row or column costs 0.
  if (axis.returnFirst) out += cr_;
  if (axis.param != nullptr) out += (*axis.param)(axis.n);
  if (axis.step != nullptr)
    for (int i = 0; i < axis.n; ++i) out += *axis.step;
}

}  // namespace kit
