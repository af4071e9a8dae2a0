#include "kit/text/text.h"

#include <algorithm>

namespace kit {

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

}  // namespace kit
