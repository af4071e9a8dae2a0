// flags=LIST on the command line: comma-separated flag numbers 1-40, either the whole set
// ("1,5"; empty for none) or signed changes to the file's set ("+7,-3").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/document.h"

namespace app {

struct FlagChange {
  bool exact = true;       // the items are the whole set
  std::vector<int> items;  // exact: the flags; otherwise +n switches n on, -n off, in order
};

// The change LIST asks for; nothing, with the reason in error, for a bad item or signed and
// unsigned items mixed.
std::optional<FlagChange> ParseFlagList(std::string_view list, std::string& error);

void ApplyFlagChange(const FlagChange& change, FlagSet& flags);

// The set flags ascending, separated by commas ("" for none): the list that sets exactly them.
// JSON's array takes them with another separator.
std::string FlagListText(const FlagSet& flags, std::string_view separator = ",");

}  // namespace app
