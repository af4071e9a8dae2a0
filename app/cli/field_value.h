// A field's text on the command line. Out, for --print and --json: the PC characters as UTF-8,
// control codes and the backslash escaped, so each value stays on its line and nothing in a
// file can act on the terminal. In, for --set: UTF-8 with the same escapes, so every printed
// value reads back as the text it came from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/text/text.h"

namespace app {

// The field without its filling at the right, codes 0-31 and 127 as \xNN (lower-case hex),
// the backslash as \\, every other code as the UTF-8 of its character.
std::string PrintedValue(const kit::Text& field);

// The same text as a JSON string, quotes included, with JSON's escapes (127 as \u007f too).
std::string JsonValue(const kit::Text& field);

// The codes a --set value stands for: UTF-8 whose characters all have a code page 437 form
// (control characters count as their codes), \xNN for codes 00-7f, \\ for the backslash.
// Codes 13 and 26 are refused: the first would end the field's line, the second the file's
// text. Nothing, with the reason in error, when the value cannot be stored.
std::optional<kit::Text> CodesFromValue(std::string_view value, std::string& error);

}  // namespace app
