// Reading the program's environment as the run holds it: "NAME=value" entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The value of the first entry named name; nothing when there is none.
std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment,
                                            std::string_view name);

}  // namespace app
