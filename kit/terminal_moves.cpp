#include "kit/terminal_moves.h"

#include <algorithm>

namespace kit {
namespace {

constexpr int kAbsent = 1 << 20;  // the cost of a move the terminal cannot make

}  // namespace

MoveEncoder::MoveEncoder(const TerminfoCaps& caps)
    : cup_(caps.cup),
      hpa_(caps.hpa),
      vpa_(caps.vpa),
      cuf_(caps.cuf),
      cub_(caps.cub),
      cuu_(caps.cuu),
      cud_(caps.cud),
      home_(caps.home),
      cr_(caps.carriageReturn),
      up1_(caps.up1),
      down1_(caps.down1),
      left1_(caps.left1),
      right1_(caps.right1) {}

const std::string& MoveEncoder::Cached(std::string* table, int size, int index,
                                       const std::string& cap, int a, int b) const {
  static thread_local std::string outside;  // beyond the grid: not worth keeping
  if (index < 0 || index >= size) return outside = Param(cap, a, b);
  std::string& s = table[index];
  if (s.empty()) s = Param(cap, a, b);
  return s;
}

int MoveEncoder::Length(const std::string& s) const {
  return s.empty() ? kAbsent : static_cast<int>(s.size());
}

const std::string& MoveEncoder::Cup(int row, int col) const {
  std::string& s = cupCache_[row * 1024 + col];
  if (s.empty()) s = Param(cup_, row, col);
  return s;
}
const std::string& MoveEncoder::Hpa(int col) const {
  return Cached(hpaCache_.data(), kColumns, col, hpa_, col, 0);
}
const std::string& MoveEncoder::Vpa(int row) const {
  return Cached(vpaCache_.data(), kRows, row, vpa_, row, 0);
}
const std::string& MoveEncoder::Cuf(int n) const {
  return Cached(cufCache_.data(), kColumns, n, cuf_, n, 0);
}
const std::string& MoveEncoder::Cub(int n) const {
  return Cached(cubCache_.data(), kColumns, n, cub_, n, 0);
}
const std::string& MoveEncoder::Cuu(int n) const {
  return Cached(cuuCache_.data(), kRows, n, cuu_, n, 0);
}
const std::string& MoveEncoder::Cud(int n) const {
  return Cached(cudCache_.data(), kRows, n, cud_, n, 0);
}

MoveEncoder::Plan MoveEncoder::Best(const CursorPos& from, int row, int col, bool printing) const {
  Plan best;
  best.cost = kAbsent;
  if (from.known) {
    if (from.pendingWrap ? (printing && row == from.row + 1 && col == 0)
                         : (from.row == row && from.col == col))
      return Plan{};
    best = Relative(from, row, col);
    // No absolute move is shorter than the shortest one there is.
    if (best.cost <= Length(Cup(0, 0))) return best;
  }
  const int absolute =
      (row == 0 && col == 0) ? std::min(Length(home_), Length(Cup(0, 0))) : Length(Cup(row, col));
  if (absolute < best.cost) {
    best = Plan{};
    best.cost = absolute;
    best.cup = true;
  }
  return best;
}

MoveEncoder::Plan MoveEncoder::Relative(const CursorPos& from, int row, int col) const {
  // One vertical and one horizontal move; from a pending wrap only absolute columns are
  // reliable, as terminals differ in where the cursor then is.
  struct Option {
    int cost;
    int kind;
  };
  Option vs[3] = {{kAbsent, 0}, {kAbsent, 0}, {kAbsent, 0}};
  const int dv = row - from.row;
  if (dv == 0) {
    vs[0] = {0, static_cast<int>(Vertical::kNone)};
  } else if (dv < 0) {
    vs[0] = {Length(Cuu(-dv)), static_cast<int>(Vertical::kUp)};
    vs[1] = {Steps(up1_, -dv), static_cast<int>(Vertical::kUpSteps)};
    vs[2] = {Length(Vpa(row)), static_cast<int>(Vertical::kAbsolute)};
  } else {
    vs[0] = {Length(Cud(dv)), static_cast<int>(Vertical::kDown)};
    vs[1] = {Steps(down1_, dv), static_cast<int>(Vertical::kDownSteps)};
    vs[2] = {Length(Vpa(row)), static_cast<int>(Vertical::kAbsolute)};
  }
  Option hs[4] = {{kAbsent, 0}, {kAbsent, 0}, {kAbsent, 0}, {kAbsent, 0}};
  const int dh = col - from.col;
  if (dh == 0 && !from.pendingWrap) {
    hs[0] = {0, static_cast<int>(Horizontal::kNone)};
  } else {
    if (col == 0) {
      hs[0] = {Length(cr_), static_cast<int>(Horizontal::kReturn)};
    } else if (!cr_.empty()) {
      hs[0] = {static_cast<int>(cr_.size()) + std::min(Length(Cuf(col)), Steps(right1_, col)),
               static_cast<int>(Horizontal::kReturnRight)};
    }
    hs[1] = {Length(Hpa(col)), static_cast<int>(Horizontal::kAbsolute)};
    if (!from.pendingWrap && dh > 0) {
      hs[2] = {Length(Cuf(dh)), static_cast<int>(Horizontal::kRight)};
      hs[3] = {Steps(right1_, dh), static_cast<int>(Horizontal::kRightSteps)};
    } else if (!from.pendingWrap && dh < 0) {
      hs[2] = {Length(Cub(-dh)), static_cast<int>(Horizontal::kLeft)};
      hs[3] = {Steps(left1_, -dh), static_cast<int>(Horizontal::kLeftSteps)};
    }
  }
  Plan best;
  best.cost = kAbsent;
  for (const Option& v : vs) {
    if (v.cost >= best.cost) continue;
    for (const Option& h : hs) {
      const int cost = v.cost + h.cost;
      if (cost < best.cost) {
        best.cost = cost;
        best.v = static_cast<Vertical>(v.kind);
        best.h = static_cast<Horizontal>(h.kind);
      }
    }
  }
  return best;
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
    if (row == 0 && col == 0 && Length(home_) <= Length(Cup(0, 0))) {
      out += home_;
    } else {
      out += Cup(row, col);
    }
  } else {
    const int dv = row - from.row;
    switch (plan.v) {
      case Vertical::kNone:
        break;
      case Vertical::kAbsolute:
        out += Vpa(row);
        break;
      case Vertical::kUp:
        out += Cuu(-dv);
        break;
      case Vertical::kUpSteps:
        for (int i = 0; i < -dv; ++i) out += up1_;
        break;
      case Vertical::kDown:
        out += Cud(dv);
        break;
      case Vertical::kDownSteps:
        for (int i = 0; i < dv; ++i) out += down1_;
        break;
    }
    const int dh = col - from.col;
    switch (plan.h) {
      case Horizontal::kNone:
        break;
      case Horizontal::kAbsolute:
        out += Hpa(col);
        break;
      case Horizontal::kReturn:
        out += cr_;
        break;
      case Horizontal::kReturnRight:
        out += cr_;
        if (Length(Cuf(col)) <= Steps(right1_, col)) {
          out += Cuf(col);
        } else {
          for (int i = 0; i < col; ++i) out += right1_;
        }
        break;
      case Horizontal::kRight:
        out += Cuf(dh);
        break;
      case Horizontal::kRightSteps:
        for (int i = 0; i < dh; ++i) out += right1_;
        break;
      case Horizontal::kLeft:
        out += Cub(-dh);
        break;
      case Horizontal::kLeftSteps:
        for (int i = 0; i < -dh; ++i) out += left1_;
        break;
    }
  }
  from.row = row;
  from.col = col;
  from.known = true;
  from.pendingWrap = false;
}

}  // namespace kit
