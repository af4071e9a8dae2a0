// The colours of every area of the two screens: fixed attributes for the bars, the frame and
// the field being edited, colour/monochrome pairs for the rest.
#pragma once

#include <cstdint>

#include "kit/console/console.h"

namespace app {

struct ColorPair {
  std::uint8_t color;
  std::uint8_t mono;
};

namespace palette {
inline constexpr std::uint8_t kBar = 112;  // title and status bars, the "Creating" line
inline constexpr std::uint8_t kFrame = 15;
inline constexpr std::uint8_t kEditing = 112;     // the field being edited
inline constexpr std::uint8_t kAnswerField = 15;  // the field typed into on the bottom bar
inline constexpr ColorPair kLabels{30, 7};
inline constexpr ColorPair kValues{31, 15};
inline constexpr ColorPair kHelpArea{78, 112};
inline constexpr ColorPair kFlagsBars{31, 112};  // the flags screen's top and bottom bands
inline constexpr ColorPair kFlagsList{112, 15};
inline constexpr ColorPair kFlagsHighlight{15, 112};
}  // namespace palette

// The attribute of the pair for the console's display.
inline std::uint8_t PairAttribute(kit::Console& console, ColorPair pair) {
  return static_cast<std::uint8_t>(console.ColorOrMono(pair.color, pair.mono));
}

}  // namespace app
