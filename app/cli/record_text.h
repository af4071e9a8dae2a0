// What --print and --json write for a document: every field by its key in the form's order,
// then the flags.
#pragma once

#include <string>

#include "app/document/document.h"

namespace app {

// Seventeen KEY=VALUE lines, the last "flags=N,N,..." (set flags ascending).
std::string RecordLines(const Document& document);

// One JSON object with the same keys in the same order: strings, and an array of numbers for
// the flags.
std::string RecordJson(const Document& document);

}  // namespace app
