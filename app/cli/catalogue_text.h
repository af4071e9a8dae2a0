// What --catalogue shows: which flag catalogue a run uses and every flag in it, so that a
// number given to --set flags= can be matched to its description.
#pragma once

#include <string>
#include <vector>

#include "app/cli/print_and_set.h"

namespace app {

// The catalogue found in the first of places: its path on the first line, then one line a
// record, NUMBER<TAB>DESCRIPTION, the description as the flags screen shows it (escaped as
// --print escapes a value). When none is used, one line saying so and where it was looked for
// (status 1). With json, one JSON object: "catalogue" (the path, or null), "looked-in" when
// there is none, and "flags", a list of {"number", "description"}.
ActionOutcome ShowCatalogue(const std::vector<std::string>& places, bool json);

}  // namespace app
