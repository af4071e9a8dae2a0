// Sequential reader of a text file by lines, items and numbers, with the directory file's
// reading rules: blanks before items, quoted and unquoted items, CR / CR LF / LF separators,
// Ctrl-Z or the physical end ending the file. The file is read in blocks into one reused
// buffer; every rule needs one character of lookahead at most, so nothing is ever moved back.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
  // True at the end of the file, before a Ctrl-Z, or when not open; consumes nothing. A reader
  // that is not open holds no characters, so the position test covers that case too.
  bool AtEnd() const { return pos_ >= len_; }
  void Close();

 private:
  // Owns the descriptor; moving the reader moves it, copying is not possible.
  class File {
   public:
    File() = default;
    explicit File(int fd) : fd_(fd) {}
    File(File&& other) noexcept : fd_(other.Release()) {}
    File& operator=(File&& other) noexcept;
    ~File();
    int fd() const { return fd_; }
    int Release();
    void Close();

   private:
    int fd_ = -1;
  };

  TextReader() = default;
  // Takes the bytes as the whole file, cut at the first Ctrl-Z.
  void Adopt(std::string bytes);
  // Loads the next block once the current one is used up; false at the end of the file.
  bool Refill();
  // Keeps the invariant that AtEnd can rely on: a character is waiting unless the file is done.
  void EnsureData() {
    if (pos_ >= len_) Refill();
  }
  // The next character without consuming it, or -1 at the end.
  int Peek();
  void SkipBlanks();
  // Behind an item: blanks, then one comma, CR (LF), or LF.
  void SkipSeparator();
  // After the opening quote: appends up to the closing quote (consumed) or the end.
  void TakeQuoted(Text& out);
  // Appends up to the first delimiter of the table (not consumed) or the end.
  void TakeUnquoted(Text& out, const bool* delimiters);
  // ReadNumber for every item that its fast path does not take.
  std::int16_t ReadNumberItem();

  File file_;           // open while blocks are still to come
  std::string buffer_;  // the current block, then two CRs that stop every scan, then padding
  size_t pos_ = 0;      // next character in the block
  size_t len_ = 0;      // readable characters in the block
  bool open_ = false;
  Text item_;  // a number item that spans two blocks
};

namespace text_reader_detail {

// A short text as an 8-byte load from memory holds it.
constexpr std::uint64_t Bytes(std::string_view text) {
  std::uint64_t value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
    value |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
  }
  return value;
}

// The n-th byte of such a load.
constexpr unsigned ByteAt(std::uint64_t value, size_t n) {
  const size_t shift = std::endian::native == std::endian::little ? 8 * n : 56 - 8 * n;
  return static_cast<unsigned>(value >> shift) & 0xFFu;
}

// A flag line as the writer writes it: one or two digits, a blank, CR LF. XOR with the
// pattern leaves 0 in every matching byte and 0-15 in a byte of 0x30-0x3F; adding 6 then
// carries into bit 4 for 10-15, that is for ':' to '?'. No byte carries into the next when
// all of them are in range, so a match is exact.
struct FlagLine {
  std::uint64_t pattern, highBits, plusSix, tooBig;
  size_t digits;
};
constexpr FlagLine kTwoDigits = {Bytes("00 \r\n"), Bytes("\xF0\xF0\xFF\xFF\xFF"), Bytes("\x06\x06"),
                                 Bytes("\x10\x10"), 2};
constexpr FlagLine kOneDigit = {Bytes("0 \r\n"), Bytes("\xF0\xFF\xFF\xFF"), Bytes("\x06"),
                                Bytes("\x10"), 1};

[[gnu::always_inline]] inline bool Matches(std::uint64_t bytes, const FlagLine& line,
                                           std::uint64_t& digits) {
  digits = bytes ^ line.pattern;
  return ((digits & line.highBits) | ((digits + line.plusSix) & line.tooBig)) == 0;
}

}  // namespace text_reader_detail

// Inline because a file of flag lines is one call per short line. A flag line as the writer
// writes it is recognised in one 8-byte load; the block's two CRs behind the data cannot
// complete a match, so one never reaches past the data. Other plain decimal items, with the
// separator behind them inside this block with a character to spare, take the loop below;
// everything else takes ReadNumberItem, which gives the same result.
[[gnu::always_inline]] inline std::int16_t TextReader::ReadNumber() {
  using namespace text_reader_detail;
  size_t p = pos_;
  if (p >= len_) return 0;  // AtEnd
  const char* b = buffer_.data();
  std::uint64_t bytes, digits;
  std::memcpy(&bytes, b + p, sizeof bytes);
  unsigned value;
  if (Matches(bytes, kTwoDigits, digits)) [[likely]] {
    value = ByteAt(digits, 0) * 10u + ByteAt(digits, 1);
    p += kTwoDigits.digits + 3;
  } else if (Matches(bytes, kOneDigit, digits)) [[likely]] {
    value = ByteAt(digits, 0);
    p += kOneDigit.digits + 3;
  } else {
    value = static_cast<unsigned char>(b[p] - '0');
    if (value > 9) return ReadNumberItem();
    for (unsigned d; (d = static_cast<unsigned char>(b[++p] - '0')) <= 9;) value = value * 10u + d;
    char c = b[p];
    while (c == ' ') c = b[++p];
    if (p + 1 >= len_) return ReadNumberItem();
    if (c == '\r') {
      p += b[p + 1] == '\n' ? 2 : 1;
    } else if (c == ',' || c == '\n') {
      ++p;
    } else if (b[p - 1] != ' ') {
      return ReadNumberItem();  // digits run into another character: not a plain number item
    }
  }
  pos_ = p;
  EnsureData();
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace app
