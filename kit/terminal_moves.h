// Cursor motion on a terminal: where the cursor is, and the cheapest terminfo sequence that
// takes it to another cell (none, carriage return, relative or absolute moves, or a
// combination of one vertical and one horizontal move). Line feed stands for cursor down, so
// the tty must not turn it into CR LF (output post-processing off).
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "kit/screen.h"
#include "kit/terminfo_caps.h"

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
  enum class Vertical { kNone, kAbsolute, kUp, kUpSteps, kDown, kDownSteps };
  enum class Horizontal {
    kNone,
    kAbsolute,
    kReturn,
    kReturnRight,
    kRight,
    kRightSteps,
    kLeft,
    kLeftSteps
  };
  struct Plan {
    int cost = 0;
    bool cup = false;
    Vertical v = Vertical::kNone;
    Horizontal h = Horizontal::kNone;
  };
  Plan Best(const CursorPos& from, int row, int col, bool printing) const;
  Plan Relative(const CursorPos& from, int row, int col) const;
  // The length of n repeats of a one-cell step, or a huge cost when there is no such step.
  int Steps(const std::string& step, int n) const;
  // Lazily expanded parameterised moves (empty string: not computed; "-" marks absent).
  const std::string& Cached(std::string* table, int size, int index, const std::string& cap, int a,
                            int b) const;
  int Length(const std::string& s) const;
  const std::string& Cup(int row, int col) const;
  const std::string& Hpa(int col) const;
  const std::string& Vpa(int row) const;
  const std::string& Cuf(int n) const;
  const std::string& Cub(int n) const;
  const std::string& Cuu(int n) const;
  const std::string& Cud(int n) const;

  std::string cup_, hpa_, vpa_, cuf_, cub_, cuu_, cud_;
  std::string home_, cr_, up1_, down1_, left1_, right1_;
  mutable std::unordered_map<int, std::string> cupCache_;  // by cell: few are ever used
  mutable std::array<std::string, kColumns> hpaCache_, cufCache_, cubCache_;
  mutable std::array<std::string, kRows> vpaCache_, cuuCache_, cudCache_;
};

}  // namespace kit
