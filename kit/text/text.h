// Byte texts of the PC character set and the fixed-width helpers built on them.
// Positions are 1-based; NUL is an ordinary character; only a-z and A-Z have a case.
#pragma once

#include <string>

namespace kit {

using Text = std::string;

// Copies source into destination from its first character, cut or filled with spaces;
// destination keeps its length.
void SetFixed(Text& destination, const Text& source);

// The text without its trailing run of spaces and NULs, in any mix.
Text TrimRight(const Text& text);

// The text when it has at most width characters; otherwise its start and its end with "..."
// between them, width characters in all (the start one longer when they cannot be equal), so a
// name keeps what tells it apart at both ends.
Text ShortenMiddle(const Text& text, size_t width);

// The value 0-15 of a hexadecimal digit in either case, or -1 for any other character.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The letter made a capital when it is one of a-z; every other code unchanged.
inline unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

// The letter made small when it is one of A-Z; every other code unchanged.
inline unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

}  // namespace kit
