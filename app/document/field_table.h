// The sixteen fields of a directory file, in the order of the file and of the form: the word
// that names each on the command line, how many characters it holds and whether its letters
// are kept as capitals. The entry screen and the command line both read them from here.
#pragma once

#include <array>
#include <string_view>

namespace app {

// The two codes no field holds, for what they do in the file: CR ends the field's line, and
// code 26 (Ctrl-Z) ends the file's text even when bytes follow it.
inline constexpr char kLineEnd = '\r';
inline constexpr char kEndOfText = 26;
inline constexpr std::string_view kCodesNoFieldHolds{"\r\x1a"};

inline constexpr int kFieldCount = 16;

struct FieldSpec {
  const char* key;  // its name for --print and --set
  int width;        // characters the field holds
  bool capitals;    // letters a-z are stored as capitals
};

inline constexpr std::array<FieldSpec, kFieldCount> kFieldSpecs = {{
    {"name", 40, false},
    {"phone1", 20, true},
    {"baud1", 6, true},
    {"phone2", 20, true},
    {"baud2", 6, true},
    {"phone3", 20, true},
    {"baud3", 6, true},
    {"phone4", 20, true},
    {"baud4", 6, true},
    {"graphics", 1, true},
    {"door", 40, true},
    {"language", 3, true},
    {"rip-language", 3, true},
    {"script", 8, true},
    {"conference", 5, true},
    {"lines", 6, true},
}};

// Field f, 1-based.
inline constexpr const FieldSpec& FieldSpecOf(int f) {
  return kFieldSpecs[static_cast<size_t>(f - 1)];
}
inline constexpr int FieldWidth(int f) { return FieldSpecOf(f).width; }
// Only the BBS name keeps small letters.
inline constexpr bool FieldCapitals(int f) { return FieldSpecOf(f).capitals; }

}  // namespace app
