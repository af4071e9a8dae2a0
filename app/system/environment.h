// Looking up variables in the environment a run hands to its children.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The value of the first "NAME=value" entry for name, as getenv would find it; none without one.
std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment,
                                            std::string_view name);

}  // namespace app
