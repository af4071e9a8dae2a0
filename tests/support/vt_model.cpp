/*
 * Plays terminal output onto a grid of cells held row by row. Feed cuts the bytes into escape
 * sequences, control bytes and characters; Escape sorts the sequences and sends the CSI ones to
 * Csi, which leaves colours and attributes to Sgr. Sgr changes only the pen, and Print stamps a
 * copy of the pen into the cell under the cursor, so a style affects later glyphs but not earlier
 * ones. Print and the erasures index the grid unchecked, relying on each cursor move to keep row
 * and column zero-based and inside it.
 */
#include "support/vt_model.h"

#include <algorithm>

namespace test_support {
namespace {

// The VT100 line-drawing set, from '`' to '~'.
constexpr char32_t kLines[] = {U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘',
                               U'┐', U'┌', U'└', U'┼', U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤',
                               U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};

// The result has at least one entry, because the last value is pushed even when nothing was read:
// "" gives {-1} and ";5" gives {-1, 5}. Sgr depends on this to see a bare CSI m as one parameter.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;  // -1: left out
  for (char c : params) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
    } else if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
  }
  out.push_back(value);
  return out;
}

// Zero counts as left out, so with a fallback of 1 both CSI H and CSI 0;0H go to the top left
// cell.
int Arg(const std::vector<int>& p, size_t i, int fallback) {
  return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

}  // namespace

VtModel::VtModel(int rows, int cols, bool eraseInColor)
    : rows_(rows), cols_(cols), bce_(eraseInColor), cells_(static_cast<size_t>(rows * cols)) {}

// Takes only the background from the pen; underline, reverse and the rest never spread into erased
// cells.
VtModel::Cell VtModel::Blank() const {
  Cell c;
  if (bce_) c.bg = pen_.bg;
  return c;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): the parser's states, one switch
void VtModel::Feed(std::string_view bytes) {
  // What the last call left unfinished goes in front, so a sequence split between two calls is
  // parsed again from its first byte.
  std::string data = partial_ + std::string(bytes);
  partial_.clear();
  size_t i = 0;
  while (i < data.size()) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c == 0x1b) {
      size_t j = i + 1;
      if (j >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      if (data[j] == '[') {
        ++j;
        // Skips parameter and intermediate bytes and stops at the final byte: in ESC [ 3 1 m, j
        // ends on the m.
        while (j < data.size() && static_cast<unsigned char>(data[j]) >= 0x20 &&
               static_cast<unsigned char>(data[j]) < 0x40)
          ++j;
        if (j >= data.size()) {
          partial_ = data.substr(i);
          return;
        }
      } else if (data[j] == '(' || data[j] == ')' || data[j] == '#' || data[j] == ' ') {
        // These introducers take one more byte, so j has to move on to it before the length is
        // checked below.
        ++j;
      }
      if (j >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      Escape(std::string_view(data).substr(i, j - i + 1));
      i = j + 1;
    } else if (c < 0x20 || c == 0x7f) {
      Control(c);
      ++i;
    } else if (c < 0x80) {
      Print(c);
      ++i;
    } else {
      // The lead byte gives the length, and each following byte adds six bits: E2 94 80 becomes
      // 0x2, then 0x94, then 0x2500.
      const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      if (i + static_cast<size_t>(n) > data.size()) {
        partial_ = data.substr(i);
        return;
      }
      char32_t u = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
      for (int k = 1; k < n; ++k)
        u = u << 6 | (static_cast<unsigned char>(data[i + static_cast<size_t>(k)]) & 0x3F);
      Print(u);
      i += static_cast<size_t>(n);
    }
  }
}

void VtModel::Control(unsigned char c) {
  switch (c) {
    case '\r':
      col_ = 0;
      pending_ = false;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      if (col_ > 0) --col_;
      pending_ = false;
      break;
    case 7:
      ++bells_;
      break;
    case 0x0e:
      shifted_ = true;
      break;
    case 0x0f:
      shifted_ = false;
      break;
    default:
      unknown_.emplace_back(1, static_cast<char>(c));
  }
}

// Moves down without touching the column. On the bottom row the first row is dropped instead and a
// blank one added at the end, filled with the pen's background if bce_ is set.
void VtModel::LineFeed() {
  pending_ = false;
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin(), cells_.begin() + cols_);
  cells_.resize(static_cast<size_t>(rows_ * cols_), Blank());
  ++scrolls_;
}

void VtModel::Print(char32_t c) {
  // The wrap waits for the next glyph, so filling the bottom right cell does not scroll by itself.
  // With autowrap off, further glyphs overwrite the last column.
  if (pending_ && autowrap_) {
    col_ = 0;
    LineFeed();
  }
  pending_ = false;
  if ((shifted_ ? g1Lines_ : g0Lines_) && c >= U'`' && c <= U'~') c = kLines[c - U'`'];
  Cell cell = pen_;
  cell.glyph = c;
  cells_[static_cast<size_t>(row_ * cols_ + col_)] = cell;
  if (col_ + 1 < cols_) {
    ++col_;
  } else {
    pending_ = true;
  }
}

void VtModel::Erase(int from, int to) {
  std::fill(cells_.begin() + from, cells_.begin() + to, Blank());
}

void VtModel::Escape(std::string_view seq) {
  const char kind = seq[1];
  if (kind == '[') {
    // Cuts off ESC [ in front and the final byte behind: ESC [ ? 2 5 h leaves "?25", and then "25"
    // once the private mark is gone.
    std::string_view body = seq.substr(2, seq.size() - 3);
    const bool priv = !body.empty() && (body[0] == '?' || body[0] == '>');
    if (priv) body.remove_prefix(1);
    size_t interStart = body.find_first_of(" !\"#$%&'()*+,-./");
    std::string_view inter = interStart == std::string_view::npos ? "" : body.substr(interStart);
    std::string_view params = body.substr(0, interStart);
    Csi(params, seq.back(), priv, inter);
  } else if (kind == '(' || kind == ')') {
    (kind == '(' ? g0Lines_ : g1Lines_) = seq[2] == '0';
  } else if (kind == 'M') {
    pending_ = false;
    if (row_ > 0) {
      --row_;
    } else {
      unknown_.emplace_back("reverse index at the top");
    }
  } else if (kind != '=' && kind != '>' && kind != '7' && kind != '8') {
    unknown_.emplace_back(seq);
  }
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one case a sequence
void VtModel::Csi(std::string_view params, char final, bool priv, std::string_view inter) {
  const std::vector<int> p = Numbers(params);
  if (priv) {
    const bool on = final == 'h';
    if (final != 'h' && final != 'l') {
      if (final != 'c') unknown_.push_back("CSI ? " + std::string(params) + final);
      return;
    }
    for (int mode : p) {
      if (mode == 25) visible_ = on;
      if (mode == 7) autowrap_ = on;
      if (mode == 1049 || mode == 47 || mode == 1047) alternate_ = on;
      // 1 (cursor keys), 12 (blinking), 1034 (meta) change nothing that shows
    }
    return;
  }
  if (inter == " " && final == 'q') {
    style_ = Arg(p, 0, 0);
    return;
  }
  if (!inter.empty()) {
    unknown_.push_back("CSI " + std::string(params) + std::string(inter) + final);
    return;
  }
  switch (final) {
    case 'm':
      Sgr(p);
      return;
    case 'H':
    case 'f':
      // Parameters count from 1 and are clamped: on 24 rows, row 99 becomes index 23.
      row_ = std::min(Arg(p, 0, 1), rows_) - 1;
      col_ = std::min(Arg(p, 1, 1), cols_) - 1;
      break;
    case 'G':
      col_ = std::min(Arg(p, 0, 1), cols_) - 1;
      break;
    case 'd':
      row_ = std::min(Arg(p, 0, 1), rows_) - 1;
      break;
    case 'A':
      row_ = std::max(0, row_ - Arg(p, 0, 1));
      break;
    case 'B':
      row_ = std::min(rows_ - 1, row_ + Arg(p, 0, 1));
      break;
    case 'C':
      col_ = std::min(cols_ - 1, col_ + Arg(p, 0, 1));
      break;
    case 'D':
      col_ = std::max(0, col_ - Arg(p, 0, 1));
      break;
    case 'X':
      // Stops at the end of the row: with 80 columns and the cursor at 78, CSI 5 X blanks only
      // cells 78 and 79.
      Erase(row_ * cols_ + col_, row_ * cols_ + std::min(cols_, col_ + Arg(p, 0, 1)));
      break;
    case 'K':
      if (Arg(p, 0, 0) != 0) unknown_.push_back("EL " + std::string(params));
      Erase(row_ * cols_ + col_, (row_ + 1) * cols_);
      break;
    case 'J':
      if (Arg(p, 0, 0) == 2) {
        Erase(0, rows_ * cols_);
      } else {
        if (Arg(p, 0, 0) != 0) unknown_.push_back("ED " + std::string(params));
        Erase(row_ * cols_ + col_, rows_ * cols_);
      }
      break;
    case 'h':
    case 'l':
      if (Arg(p, 0, 0) != 34 && Arg(p, 0, 0) != 4)
        unknown_.push_back("mode " + std::string(params));
      return;
    case 't':
      return;  // window title stack
    default:
      unknown_.push_back("CSI " + std::string(params) + final);
      return;
  }
  // Cases that break cancel a waiting wrap; those that return keep it, so a colour change after
  // the last column still lets the next glyph wrap.
  pending_ = false;
}

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one case an attribute
void VtModel::Sgr(const std::vector<int>& p) {
  // Each attribute has a code that sets it and one that clears it.
  static constexpr struct {
    int on, off;
    bool Cell::*flag;
  } kFlags[] = {{1, 22, &Cell::bold},
                {4, 24, &Cell::underline},
                {5, 25, &Cell::blink},
                {7, 27, &Cell::reverse}};
  // Colours 0-7 from first to first + 7, plus a shift for the bright ones.
  static constexpr struct {
    int first, shift;
    int Cell::*colour;
  } kColours[] = {{30, 0, &Cell::fg}, {90, 8, &Cell::fg}, {40, 0, &Cell::bg}, {100, 8, &Cell::bg}};
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i] < 0 ? 0 : p[i];
    bool known = true;
    if (v == 0) {
      pen_ = Cell{};
    } else if (v == 39 || v == 49) {
      (v == 39 ? pen_.fg : pen_.bg) = -1;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen_.fg : pen_.bg) = p[i + 2];
      // Steps over the 5 and the colour index, which would otherwise be read as attributes of
      // their own, the 5 as blink.
      i += 2;
    } else {
      known = false;
      for (const auto& f : kFlags)
        if (v == f.on || v == f.off) {
          pen_.*f.flag = v == f.on;
          known = true;
        }
      for (const auto& c : kColours)
        if (v >= c.first && v <= c.first + 7) {
          // For example, 94 gives 94 - 90 + 8 = 12, a bright foreground.
          pen_.*c.colour = v - c.first + c.shift;
          known = true;
        }
    }
    if (!known) unknown_.push_back("SGR " + std::to_string(v));
  }
}

}  // namespace test_support
