#include "kit/text/printable.h"

#include <cstdint>

#include "kit/text/utf8.h"

namespace kit {

namespace {

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid, printable UTF-8 sequence at the start of rest; 0 when there is none.
// Overlong forms, surrogates, code points above U+10FFFF and C1 controls (U+0080-U+009F)
// are not printable.
size_t PrintableSequence(std::string_view rest) {
  const auto at = [&](size_t i) { return static_cast<std::uint8_t>(rest[i]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  Utf8Lead sequence = ReadUtf8Lead(lead);
  if (lead == 0xC2) sequence.low = 0xA0;  // U+0080-U+009F are C1 controls
  const size_t length = static_cast<size_t>(sequence.length);
  if (length == 0 || rest.size() < length || at(1) < sequence.low || at(1) > sequence.high)
    return 0;
  for (size_t i = 2; i < length; ++i)
    if (!IsContinuation(at(i))) return 0;
  return length;
}

void AppendEscape(std::string& out, std::uint8_t byte) {
  static constexpr char kLetters[] = "abtnvfr";  // codes 7 to 13
  out += '\\';
  if (byte >= 7 && byte <= 13) {
    out += kLetters[byte - 7];
    return;
  }
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    const size_t n = PrintableSequence(text.substr(i));
    if (n == 0) {
      AppendEscape(out, static_cast<std::uint8_t>(text[i]));
      ++i;
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace kit
