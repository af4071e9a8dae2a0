/*
 * Parses a comma-separated flag list into a FlagChange, applies one to a FlagSet, and writes a set
 * back as such a list. The first item decides between a whole set and signed changes; later items
 * must be of the same kind.
 */
#include "app/cli/flag_list.h"

#include "kit/text/printable.h"

namespace app {
namespace {

// The flag number of digits, or 0 when they are no number 1-40.
int FlagNumber(std::string_view digits) {
  // The length limit keeps n at 99 or below: 07 is read as 7, but 007 is refused.
  if (digits.empty() || digits.size() > 2) return 0;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= kFlagSlots ? n : 0;
}

}  // namespace

std::optional<FlagChange> ParseFlagList(std::string_view list, std::string& error) {
  FlagChange change;
  // The default change is exact with no items, so applying it clears the set.
  if (list.empty()) return change;
  bool first = true;
  for (size_t start = 0;; first = false) {
    const size_t comma = list.find(',', start);
    const std::string_view item = list.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const bool signedItem = !item.empty() && (item[0] == '+' || item[0] == '-');
    if (first) {
      change.exact = !signedItem;
    } else if (signedItem == change.exact) {
      error = "signed and unsigned items mixed: either the whole set (1,5) or changes (+7,-3)";
      return std::nullopt;
    }
    // An empty item, as in "1,,5" or after a trailing comma, gives 0 and is refused.
    const int n = FlagNumber(signedItem ? item.substr(1) : item);
    if (n == 0) {
      error = "\"" + kit::Printable(item) + "\" is not a flag number 1-40";
      return std::nullopt;
    }
    change.items.push_back(signedItem && item[0] == '-' ? -n : n);
    if (comma == std::string_view::npos) return change;
    start = comma + 1;
  }
}

void ApplyFlagChange(const FlagChange& change, FlagSet& flags) {
  if (change.exact) flags = FlagSet();
  // Order counts: "+7,-7" leaves flag 7 off.
  for (const int n : change.items) {
    if (n > 0)
      flags.Set(n);
    else
      flags.Clear(-n);
  }
}

std::string FlagListText(const FlagSet& flags, std::string_view separator) {
  std::string text;
  for (int n = 1; n <= kFlagSlots; ++n) {
    if (!flags.IsSet(n)) continue;
    if (!text.empty()) text += separator;
    text += std::to_string(n);
  }
  return text;
}

}  // namespace app
