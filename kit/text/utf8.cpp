/*
 * Converts single code points to UTF-8 and back. Both directions split a code point into groups of
 * six bits, one per continuation byte, with the top bits in the lead byte; the decoder takes
 * length and second-byte range from ReadUtf8Lead.
 */
#include "kit/text/utf8.h"

#include <cstdint>

namespace kit {

int EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  // Two bytes carry 11 bits: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void AppendUtf8(std::string& text, char32_t c) {
  char bytes[4];
  text.append(bytes, static_cast<size_t>(EncodeUtf8(c, bytes)));
}

// pos must lie inside text, since the first byte is read unchecked.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  const auto at = [&](size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
  const std::uint8_t first = at(0);
  if (first < 0x80) {
    ++pos;
    return first;
  }
  const Utf8Lead lead = ReadUtf8Lead(first);
  const size_t length = static_cast<size_t>(lead.length);
  // The length tests come before at(1), so a sequence cut off by the end of text is never read
  // past it.
  if (length == 0 || text.size() - pos < length || at(1) < lead.low || at(1) > lead.high) {
    ++pos;
    return kNotUtf8;
  }
  char32_t c = lead.bits;
  for (size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) {
      // Stepping one byte, not length, lets the next call start on a byte that may itself begin a
      // character.
      ++pos;
      return kNotUtf8;
    }
    c = c << 6 | (at(i) & 0x3F);
  }
  pos += length;
  return c;
}

}  // namespace kit
