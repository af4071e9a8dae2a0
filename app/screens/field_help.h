// The three-line help texts of the entry editor screen, one topic per kind of field.
#pragma once

#include "kit/text/text.h"

namespace app {

inline constexpr int kHelpTopicCount = 10;
inline constexpr int kHelpLinesPerTopic = 3;

// Line 1-3 of topic 1-10; an empty text for a blank line or a topic or line out of range.
kit::Text HelpLine(int topic, int line);

}  // namespace app
