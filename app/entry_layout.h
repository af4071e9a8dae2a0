// Where the sixteen fields of the entry editor screen sit, what they are called and which
// help topic and letter case each one has.
#pragma once

#include <array>

#include "app/entry_record.h"

namespace app {

inline constexpr int kLabelColumn = 3;
inline constexpr int kValueColumn = 27;
inline constexpr int kLabelWidth = 23;

struct FieldLayout {
  const char* label;
  int helpTopic;
};

inline constexpr std::array<FieldLayout, kFieldCount> kFieldLayout = {{
    {"BBS system name........", 1},
    {"Telephone #1...........", 2},
    {"Baud rate #1...........", 3},
    {"Telephone #2...........", 2},
    {"Baud rate #2...........", 3},
    {"Telephone #3...........", 2},
    {"Baud rate #3...........", 3},
    {"Telephone #4...........", 2},
    {"Baud rate #4...........", 3},
    {"Graphics (Y/N/R/V).....", 4},
    {"Mail door command......", 5},
    {"Language number........", 6},
    {"RIP language number....", 7},
    {"Script name............", 8},
    {"Conference number......", 9},
    {"Lines per message......", 10},
}};

// Field f (1-16) sits on row f + 2.
inline constexpr int FieldRow(int f) { return f + 2; }
// Help topic of field f (1-16).
inline constexpr int FieldHelpTopic(int f) {
  return kFieldLayout[static_cast<size_t>(f - 1)].helpTopic;
}
// Only the BBS name keeps lower-case letters.
inline constexpr bool FieldCapitals(int f) { return f != 1; }

}  // namespace app
