// Test helpers that turn the cell grid into text, so that tests can compare screens with
// literal strings.
#pragma once

#include <string>

#include "kit/console/screen.h"

namespace test_support {

// The characters of columns from-to of a row, byte for byte.
inline std::string RowText(const kit::Screen& screen, int row, int from = 1,
                           int to = kit::kColumns) {
  std::string text;
  for (int col = from; col <= to; ++col) text.push_back(static_cast<char>(screen.At(row, col).ch));
  return text;
}

// A row as it reads: NUL and 255 as blanks, the single-line frame as "-", "|" and "+", any
// other character outside printable ASCII as "?".
inline std::string ReadableRow(const kit::Screen& screen, int row) {
  std::string line;
  for (const char c : RowText(screen, row)) {
    const auto ch = static_cast<unsigned char>(c);
    switch (ch) {
      case 0:
      case 255:
        line += ' ';
        break;
      case 196:
        line += '-';
        break;
      case 179:
        line += '|';
        break;
      case 218:
      case 191:
      case 192:
      case 217:
        line += '+';
        break;
      default:
        line += (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '?';
    }
  }
  return line;
}

// Every row as it reads, trailing blanks dropped, one line each.
inline std::string GridText(const kit::Screen& screen) {
  std::string text;
  for (int row = 1; row <= kit::kRows; ++row) {
    std::string line = ReadableRow(screen, row);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

}  // namespace test_support
