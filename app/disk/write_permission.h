// Whether the user may write a file that exists, as the save will judge it.
#pragma once

#include <string>

namespace app {

// True when the name (links followed) may be written by this user: access(2) allows it and
// the file has a write bit at all (root may write anything, but a file without any write bit
// is read-only to all and never written over).
bool MayWrite(const std::string& name);

}  // namespace app
