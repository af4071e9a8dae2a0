// The words that name what --print shows and --set changes: the sixteen fields by the keys of
// the field table, in the form's order, then the flags.
#pragma once

#include <string>
#include <string_view>

namespace app {

inline constexpr char kFlagsKey[] = "flags";

// What a key names: one of the sixteen fields, the flags, or nothing the form knows.
struct KeyTarget {
  enum class Kind { kUnknown, kField, kFlags };
  Kind kind = Kind::kUnknown;
  int field = 0;  // kField: 1-16

  static KeyTarget Field(int f) { return {Kind::kField, f}; }
  static KeyTarget Flags() { return {Kind::kFlags}; }
  bool operator==(const KeyTarget&) const = default;
};

// The field the key names, the flags for "flags", unknown for any other word.
KeyTarget TargetOfKey(std::string_view key);

// Every key in order, separated by ", ".
std::string KnownKeys();

}  // namespace app
