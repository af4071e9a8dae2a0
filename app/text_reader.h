// Sequential reader of a text file by lines, items and numbers, with the directory file's
// reading rules: blanks before items, quoted and unquoted items, CR / CR LF / LF separators,
// Ctrl-Z or the physical end ending the file. The whole file is read into memory once.
#pragma once

#include <cstdint>
#include <string>

#include "kit/text.h"

namespace app {

using kit::Text;

class TextReader {
 public:
  // Opens the named file; a file that cannot be read gives a reader that is not open.
  explicit TextReader(const std::string& name);
  // A reader over bytes already in memory (always open).
  static TextReader FromBytes(std::string bytes);

  bool IsOpen() const { return open_; }
  // Everything up to the next CR (consumed, with an LF right behind it).
  Text ReadLine();
  // One item, quoted or unquoted, with the separator behind it consumed.
  Text ReadItem();
  // One item converted to a signed 16-bit number (decimal, or &H hexadecimal).
  std::int16_t ReadNumber();
  // True at the end of the file, before a Ctrl-Z, or when not open; consumes nothing.
  bool AtEnd() const;
  void Close();

 private:
  TextReader() = default;
  // Cuts the bytes at the first Ctrl-Z, so nothing behind it is ever seen.
  void Adopt(std::string bytes);
  // Passes over blanks and reports where the next item lies; moves the position behind the
  // item and its separator. numberItem: a blank also ends an unquoted item.
  void NextItem(bool numberItem, size_t& begin, size_t& end);
  void SkipBlanks();
  void SkipSeparator();

  std::string data_;  // the readable bytes: cut at the first Ctrl-Z
  size_t pos_ = 0;    // index of the next character to be read
  bool open_ = false;
};

}  // namespace app
