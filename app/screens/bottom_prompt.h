// A question on the bottom row answered by typing: a label, then a field to type into.
#pragma once

#include <functional>
#include <optional>

#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

struct BottomPrompt {
  kit::Text label;  // from column 1; the field follows it
  int width = 40;   // cells of the field
  // Whether Enter may take the text typed (trailing blanks off); a text it refuses beeps and
  // stays to be mended. Unset, any text is taken.
  std::function<bool(const kit::Text&)> accepts = nullptr;
};

// Asks on row 25 and returns the text typed when Enter takes it, or nothing after Esc. Letter
// case is kept. Every key that ends the field goes to keys first (F1 and F5 work meanwhile);
// other keys leave the typing as it is. Row 25 is left as the question drew it; the cursor goes
// back where it was.
std::optional<kit::Text> AskOnBottomRow(kit::Console& console, const BottomPrompt& prompt,
                                        ScreenKeys& keys);

}  // namespace app
