// The words that name what --print shows and --set changes: the sixteen fields by the keys of
// the field table, in the form's order, then the flags.
#pragma once

#include <string>
#include <string_view>

namespace app {

inline constexpr char kFlagsKey[] = "flags";
inline constexpr int kFlagsField = 0;  // what FieldForKey gives for the flags
inline constexpr int kNoField = -1;    // what it gives for a word that is no key

// The field (1-16) the key names, kFlagsField for "flags", kNoField for any other word.
int FieldForKey(std::string_view key);

// Every key in order, separated by ", ".
std::string KnownKeys();

}  // namespace app
