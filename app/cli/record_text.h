// What --print and --json write for a document: every field by its key in the form's order,
// then the flags, then the lines of the file that a save would drop.
#pragma once

#include <string>
#include <string_view>

#include "app/document/document.h"

namespace app {

// Seventeen KEY=VALUE lines, the last "flags=N,N,..." (set flags ascending); then, only when
// the file holds lines that the format does not, each of the first of them as "# LINE"
// (escaped as a value, one cut short ending in "..."), and "# ... N more" for the rest.
std::string RecordLines(const Document& document);

// One JSON object on one line (a line of JSON Lines): "file", the file's name, first, then
// the same keys in the same order: strings, and an array of numbers for the flags; then, only
// when there are dropped lines, "dropped", a list of the first of them, and "dropped-count"
// when the list does not hold them all.
std::string RecordJson(const Document& document, std::string_view file);

// A file name as a JSON string, quotes included: its UTF-8 as it is, with JSON's escapes for
// the quote, the backslash and control codes; a byte that is not UTF-8 as U+FFFD.
std::string JsonName(std::string_view name);

// One line saying how many lines a save dropped and which was the first; empty for none.
std::string DroppedNote(const DroppedLines& dropped);

}  // namespace app
