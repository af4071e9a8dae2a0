// The line that says a save failed, the same after the form and on the command line.
#pragma once

#include <string>

#include "app/disk/file_replace.h"

namespace app {

// "cannot write NAME: REASON", naming the file a link leads to; control characters escaped.
std::string CannotWriteMessage(const std::string& name, const SaveResult& saved);

}  // namespace app
