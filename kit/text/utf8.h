// UTF-8, strictly: encoding a code point, and decoding one that rejects what is not a
// character (overlong forms, surrogates, code points above U+10FFFF, stray bytes).
#pragma once

#include <string>
#include <string_view>

namespace kit {

inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Writes c (at most U+10FFFF) as UTF-8 into out, which has room for 4 bytes; its length.
int EncodeUtf8(char32_t c, char* out);

// Appends c as UTF-8.
void AppendUtf8(std::string& text, char32_t c);

// The code point that starts at pos, which moves behind it; kNotUtf8, with pos moved by one
// byte, when no valid sequence starts there.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace kit
