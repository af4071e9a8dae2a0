// The flags the catalogue offers, each with its number and its description, in the order the
// flags screen lists them and a save writes them. Whether a flag is on is the document's
// FlagSet alone: entries that share a number are one flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Columns 4-80 of a list line show this much of a description; nothing beyond is ever shown.
inline constexpr std::size_t kDescriptionWidth = 77;

// One catalogue entry, held in 8 bytes; its description lives in the catalogue's text.
struct FlagItem {
  std::uint32_t offset = 0;  // of the description in the catalogue's text
  std::uint8_t length = 0;   // of the description
  std::int16_t number = 0;   // the flag number the catalogue gives (any 16-bit value)
};

class FlagCatalogue {
 public:
  // Appends an entry with the first kDescriptionWidth characters of description; false (and
  // nothing added) when the catalogue's text would outgrow its 32-bit offsets.
  bool Add(int number, std::string_view description);

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // Entry i, 1-based, 1 <= i <= Count().
  const FlagItem& Item(int i) const { return items_[static_cast<std::size_t>(i - 1)]; }
  std::string_view Description(int i) const;

 private:
  std::vector<FlagItem> items_;
  std::string descriptions_;
};

}  // namespace app
