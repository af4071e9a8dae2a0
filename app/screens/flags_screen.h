// The second screen: the catalogue's flags in a list, switched on and off with Space. The
// flags are the document's: rows that share a number are one flag and switch together.
#pragma once

#include "app/document/document.h"
#include "app/document/flag_catalogue.h"
#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

inline constexpr unsigned char kCheckMark = 251;
inline constexpr int kFlagLineWidth = 80;

// The list line of entry i: the check mark in column 2 when its flag is set in flags, the
// description from column 4, padded with spaces to 80 characters.
kit::Text FlagLine(const FlagCatalogue& catalogue, const FlagSet& flags, int i);

// Draws the screen and switches the entries' flags until Esc; does nothing for an empty
// catalogue.
void RunFlagsScreen(kit::Console& console, const FlagCatalogue& catalogue, FlagSet& flags,
                    ScreenKeys& keys);

}  // namespace app
