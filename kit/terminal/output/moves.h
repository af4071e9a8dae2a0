// Cursor motion on a terminal: where the cursor is, and the cheapest terminfo sequence that
// takes it to another cell (none, carriage return, relative or absolute moves, or a
// combination of one vertical and one horizontal move). Line feed stands for cursor down, so
// the tty must not turn it into CR LF (output post-processing off).
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/console/screen.h"
#include "kit/terminal/caps/terminfo_caps.h"

namespace kit {

struct CursorPos {
  int row = 0;  // 0-based terminal cell
  int col = 0;
  bool known = false;
  // A glyph was just written in the last column and the terminal waits to wrap: the next
  // glyph goes to the start of the next row, and only absolute columns are reliable.
  bool pendingWrap = false;
};

class MoveEncoder {
 public:
  explicit MoveEncoder(const TerminfoCaps& caps);

  // The bytes of the cheapest way from `from` to (row, col); printing: a glyph is written
  // there next (a pending wrap then reaches the next row's first cell by itself).
  int Cost(const CursorPos& from, int row, int col, bool printing) const;
  // Appends that way and puts `from` at (row, col).
  void Append(std::string& out, CursorPos& from, int row, int col, bool printing) const;

 private:
  static constexpr int kAbsent = 1 << 20;  // the cost of a move the terminal cannot make

  // A parameterised move of one argument, expanded once for each argument within the grid.
  class ParamMove {
   public:
    ParamMove(std::string capability, int size);
    // The move's bytes for n; empty when the terminal lacks the move.
    const std::string& operator()(int n) const;

   private:
    std::string capability_;
    mutable std::vector<std::string> expanded_;  // by argument; empty: not expanded yet
  };
  // The vertical or the horizontal part of a relative move: a carriage return first when
  // asked, then a parameterised move or n one-cell steps, or nothing at all.
  struct Axis {
    int cost = kAbsent;
    bool returnFirst = false;
    const ParamMove* param = nullptr;
    const std::string* step = nullptr;
    int n = 0;
  };
  struct Plan {
    int cost = 0;
    bool cup = false;  // an absolute move; else the two axes
    Axis v, h;
  };

  Plan Best(const CursorPos& from, int row, int col, bool printing) const;
  // The cheapest pair of one vertical and one horizontal move.
  Plan Relative(const CursorPos& from, int row, int col) const;
  std::array<Axis, 3> VerticalOptions(const CursorPos& from, int row) const;
  std::array<Axis, 4> HorizontalOptions(const CursorPos& from, int col) const;
  Axis ParamAxis(const ParamMove& move, int n) const;
  Axis StepAxis(const std::string& step, int n) const;
  // Appends the absolute move to (row, col), the home key's when that is as short.
  void AppendAbsolute(std::string& out, int row, int col) const;
  void AppendAxis(std::string& out, const Axis& axis) const;
  // The length of n repeats of a one-cell step, or a huge cost when there is no such step.
  int Steps(const std::string& step, int n) const;
  int Length(const std::string& s) const;
  // The absolute move's bytes, expanded once for each cell used.
  const std::string& Cup(int row, int col) const;

  std::string cup_;
  ParamMove hpa_, vpa_, cuf_, cub_, cuu_, cud_;
  std::string home_, cr_, up1_, down1_, left1_, right1_;
  mutable std::unordered_map<int, std::string> cupCache_;  // by cell: few are ever used
};

}  // namespace kit
