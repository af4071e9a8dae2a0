// The lines after the sixteen fields that the format does not hold: they set no flag 1-40 (a
// flag 0 or 99, a note), so a save, which writes the canonical form, leaves them out. They are
// counted, and the first few kept to be shown, each cut short: a hostile file may hold a huge
// number of huge ones.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/text/text.h"

namespace app {

class DroppedLines {
 public:
  static constexpr std::size_t kKeptLines = 10;
  // A kept line holds up to this many characters, or one more to tell that it was longer.
  static constexpr std::size_t kLineWidth = 80;

  // Counts a line, and keeps it (at most kLineWidth + 1 characters of it) while fewer than
  // kKeptLines are kept.
  void Add(kit::Text line) {
    ++count_;
    if (kept_.size() >= kKeptLines) return;
    if (line.size() > kLineWidth + 1) line.resize(kLineWidth + 1);
    kept_.push_back(std::move(line));
  }
  // Whether a line added now would be kept.
  bool KeepsMore() const { return kept_.size() < kKeptLines; }
  std::uint64_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The first lines, in file order; one longer than kLineWidth was cut.
  const std::vector<kit::Text>& Kept() const { return kept_; }
  static bool WasCut(const kit::Text& line) { return line.size() > kLineWidth; }

 private:
  std::uint64_t count_ = 0;
  std::vector<kit::Text> kept_;
};

}  // namespace app
