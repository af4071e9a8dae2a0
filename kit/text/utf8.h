// Strict UTF-8, one lead byte at a time.
#pragma once

#include <cstdint>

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

}  // namespace kit
