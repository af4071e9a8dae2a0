// What one directory file holds in memory: the sixteen fixed-width fields, the 40 flag slots
// read from the file, and the flag list that the flags screen builds from the catalogue.
#pragma once

#include <array>
#include <vector>

#include "kit/text.h"

namespace app {

using kit::Text;

inline constexpr int kFieldCount = 16;
inline constexpr std::array<int, kFieldCount> kFieldWidths = {40, 20, 6,  20, 6, 20, 6, 20,
                                                              6,  1,  40, 3,  3, 8,  5, 6};

// Sixteen fields, each always exactly its width, filled at the right with spaces.
struct EntryRecord {
  std::array<Text, kFieldCount> fields;
  EntryRecord() {
    for (int f = 0; f < kFieldCount; ++f) fields[f] = Text(kFieldWidths[f], ' ');
  }
  // Field f, 1-based.
  Text& Field(int f) { return fields[static_cast<size_t>(f - 1)]; }
  const Text& Field(int f) const { return fields[static_cast<size_t>(f - 1)]; }
};

inline constexpr int kFlagSlots = 40;

// Slots 1-40, held as 40 characters of code 1 (set) or 0 (clear).
struct FlagSet {
  Text slots = Text(kFlagSlots, '\0');
  bool IsSet(int n) const { return kit::CharAt(slots, n) == 1; }
  // As OverwriteAt with a one-character text: numbers outside 1-40 name no slot. Written out
  // because loading sets a slot for every flag line of the file.
  void Set(int n) {
    if (n >= 1 && n <= kFlagSlots) slots[static_cast<size_t>(n - 1)] = '\x01';
  }
};

inline constexpr int kFlagItemWidth = 80;
inline constexpr unsigned char kCheckMark = 251;

// One 80-character line of the flags list: column 2 the check mark or a space, the
// description from column 4.
using FlagItem = Text;

// The list built from the catalogue: items[i] is item i + 1; flagNumbers[i] is the
// catalogue's own flag number of that item. Empty when no list was built.
struct FlagList {
  std::vector<FlagItem> items;
  std::vector<int> flagNumbers;
  int Count() const { return static_cast<int>(items.size()); }
  bool Checked(int item) const {
    return kit::CharAt(items[static_cast<size_t>(item - 1)], 2) == kCheckMark;
  }
};

}  // namespace app
