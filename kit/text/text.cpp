/*
 * Fits text to fixed widths by padding or cutting it, stripping trailing filler, or replacing its
 * middle with dots.
 */
#include "kit/text/text.h"

#include <algorithm>

namespace kit {

// The destination keeps its size: longer text is cut, shorter text is padded with spaces.
void SetFixed(Text& destination, const Text& source) {
  const size_t n = std::min(destination.size(), source.size());
  std::copy_n(source.begin(), n, destination.begin());
  std::fill(destination.begin() + static_cast<std::ptrdiff_t>(n), destination.end(), ' ');
}

Text TrimRight(const Text& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

Text ShortenMiddle(const Text& text, size_t width) {
  constexpr char kEllipsis[] = "...";
  constexpr size_t kEllipsisLength = sizeof kEllipsis - 1;
  if (text.size() <= width) return text;
  if (width <= kEllipsisLength) return Text(kEllipsis, width);
  // For width 10, kept is 7 and tail 3: four leading characters, three dots, three trailing ones.
  const size_t kept = width - kEllipsisLength;
  const size_t tail = kept / 2;
  return text.substr(0, kept - tail) + kEllipsis + text.substr(text.size() - tail);
}

}  // namespace kit
