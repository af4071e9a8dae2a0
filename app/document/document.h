// What one directory file holds in memory: the sixteen fixed-width fields and the 40 flag
// slots.
#pragma once

#include <array>
#include <bitset>

#include "app/document/dropped_lines.h"
#include "app/document/field_table.h"
#include "kit/text/text.h"

namespace app {

using kit::Text;

// Sixteen fields, each always exactly its width, filled at the right with spaces.
struct EntryRecord {
  std::array<Text, kFieldCount> fields;
  EntryRecord() {
    for (int f = 1; f <= kFieldCount; ++f) Field(f) = Text(static_cast<size_t>(FieldWidth(f)), ' ');
  }
  // Field f, 1-based.
  Text& Field(int f) { return fields[static_cast<size_t>(f - 1)]; }
  const Text& Field(int f) const { return fields[static_cast<size_t>(f - 1)]; }
  bool operator==(const EntryRecord&) const = default;
};

inline constexpr int kFlagSlots = 40;

// The flag numbers 1-40 that the file switches on.
class FlagSet {
 public:
  bool IsSet(int n) const { return InRange(n) && bits_.test(static_cast<size_t>(n - 1)); }
  // Numbers outside 1-40 name no slot and change nothing.
  void Set(int n) {
    if (InRange(n)) bits_.set(static_cast<size_t>(n - 1));
  }
  void Clear(int n) {
    if (InRange(n)) bits_.reset(static_cast<size_t>(n - 1));
  }
  bool operator==(const FlagSet&) const = default;

 private:
  static bool InRange(int n) { return n >= 1 && n <= kFlagSlots; }
  std::bitset<kFlagSlots> bits_;
};

// What one run edits: the record and the flags as the file gave them, and what of the file
// they cannot hold.
struct Document {
  EntryRecord record;
  FlagSet flags;
  DroppedLines dropped = {};
};

}  // namespace app
