#include "kit/text/text_search.h"

#include <cstring>

namespace kit {

int FindText(int start, const Text& text, const Text& pattern) {
  const long n = static_cast<long>(text.size());
  if (start < 1 || n == 0 || start > n) return 0;
  if (pattern.empty()) return start;
  const long m = static_cast<long>(pattern.size());
  // A first pattern character without a letter case can only match itself, so memchr can
  // skip to the places where a match may begin.
  const auto first = static_cast<unsigned char>(pattern[0]);
  const bool skip = first != '?' && UpperAscii(first) == LowerAscii(first);
  for (long p = start; p + m - 1 <= n; ++p) {
    if (skip) {
      const void* at = std::memchr(text.data() + p - 1, first, static_cast<size_t>(n - m + 2 - p));
      if (at == nullptr) return 0;
      p = static_cast<const char*>(at) - text.data() + 1;
    }
    long k = 0;
    for (; k < m; ++k) {
      const auto pc = static_cast<unsigned char>(pattern[static_cast<size_t>(k)]);
      const auto tc = static_cast<unsigned char>(text[static_cast<size_t>(p - 1 + k)]);
      if (pc != '?' && UpperAscii(pc) != UpperAscii(tc)) break;
    }
    if (k == m) return static_cast<int>(p);
  }
  return 0;
}

bool ReplaceAll(Text& text, const Text& pattern, const Text& replacement) {
  if (pattern.empty()) return false;
  bool changed = false;
  // Build the result in one pass so long texts with many matches stay linear.
  Text out;
  long copied = 1;  // first position of text not yet copied into out
  int s = 1;
  while (true) {
    const int p = FindText(s, text, pattern);
    if (p == 0) break;
    out.append(text, static_cast<size_t>(copied - 1), static_cast<size_t>(p - copied));
    out += replacement;
    copied = p + static_cast<long>(pattern.size());
    changed = true;
    s = static_cast<int>(copied);
    if (copied > static_cast<long>(text.size())) break;
  }
  if (!changed) return false;
  if (copied <= static_cast<long>(text.size())) out.append(text, static_cast<size_t>(copied - 1));
  text = std::move(out);
  return true;
}

}  // namespace kit
