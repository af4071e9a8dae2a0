// Strict UTF-8: the rule of a lead byte, encoding a code point, and decoding one that rejects
// what is not a character (overlong forms, surrogates, code points above U+10FFFF, stray bytes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// What a byte of 0x80 or above starts: the character's length in bytes, the code point bits
// the lead byte carries, and the range its second byte must lie in, which rules out overlong
// forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4). Length 0 for a byte
// that starts no character: a continuation byte, C0, C1 or F5-FF. Every later byte lies in
// 0x80-0xBF.
struct Utf8Lead {
  int length = 0;
  std::uint32_t bits = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
};

constexpr Utf8Lead ReadUtf8Lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu};
  if (byte >= 0xE0 && byte <= 0xEF)
    return {3, byte & 0x0Fu, std::uint8_t(byte == 0xE0 ? 0xA0 : 0x80),
            std::uint8_t(byte == 0xED ? 0x9F : 0xBF)};
  if (byte >= 0xF0 && byte <= 0xF4)
    return {4, byte & 0x07u, std::uint8_t(byte == 0xF0 ? 0x90 : 0x80),
            std::uint8_t(byte == 0xF4 ? 0x8F : 0xBF)};
  return {};
}

inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Writes c (at most U+10FFFF) as UTF-8 into out, which has room for 4 bytes; its length.
int EncodeUtf8(char32_t c, char* out);

// Appends c as UTF-8.
void AppendUtf8(std::string& text, char32_t c);

// The code point that starts at pos, which moves behind it; kNotUtf8, with pos moved by one
// byte, when no valid sequence starts there.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace kit
