// Case-blind forward search with "?" as a one-character wildcard, and replace-all built on it.
#pragma once

#include "kit/text/text.h"

namespace kit {

// Position of the first match of pattern at or after start, or 0. An empty pattern gives
// start (when start lies inside a non-empty text). Only a-z/A-Z fold; "?" in the pattern
// matches any character.
int FindText(int start, const Text& text, const Text& pattern);

// Replaces every non-overlapping match, scanning left to right and never searching inserted
// text again; true when anything was replaced. An empty pattern changes nothing (false).
bool ReplaceAll(Text& text, const Text& pattern, const Text& replacement);

}  // namespace kit
