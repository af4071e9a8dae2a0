// Whether a regular file matches a name whose last component may hold ? and * wildcards.
#pragma once

#include <string>

namespace app {

// True when at least one regular file (hidden ones included, directories never) matches.
bool FileExists(const std::string& name);

}  // namespace app
