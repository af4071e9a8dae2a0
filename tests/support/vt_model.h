// A small virtual terminal for tests: it plays what the renderer sends (the subset of
// VT100 and ECMA-48 that the terminfo entries of xterm, tmux, screen, linux and vt100 use)
// and shows the resulting cells, cursor and modes. Sequences it does not know are listed, so
// a test can insist on none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class VtModel {
 public:
  struct Cell {
    char32_t glyph = U' ';
    int fg = -1;  // -1: the terminal's default colour
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
  };

  // eraseInColor: erases fill with the current background (bce); else with the default one.
  VtModel(int rows, int cols, bool eraseInColor);

  void Feed(std::string_view bytes);

  const Cell& At(int row, int col) const { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  bool cursorVisible() const { return visible_; }
  int cursorStyle() const { return style_; }  // DECSCUSR value, 0 until one is set
  int bells() const { return bells_; }
  int scrolls() const { return scrolls_; }  // lines scrolled off the top
  bool alternateScreen() const { return alternate_; }
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void Control(unsigned char c);
  void Escape(std::string_view seq);
  void Csi(std::string_view params, char final, bool priv, std::string_view inter);
  void Sgr(const std::vector<int>& p);
  void Print(char32_t c);
  void LineFeed();
  void Erase(int from, int to);  // cells [from, to) of the screen in row order
  Cell Blank() const;

  int rows_;
  int cols_;
  bool bce_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int col_ = 0;
  bool pending_ = false;  // a glyph was written in the last column
  bool autowrap_ = true;
  Cell pen_;
  bool g0Lines_ = false;  // G0 or G1 holds the line-drawing set
  bool g1Lines_ = false;
  bool shifted_ = false;  // SO: G1 is in use
  bool visible_ = true;
  int style_ = 0;
  int bells_ = 0;
  int scrolls_ = 0;
  bool alternate_ = false;
  std::string partial_;  // an unfinished sequence or UTF-8 character
  std::vector<std::string> unknown_;
};

}  // namespace test_support
