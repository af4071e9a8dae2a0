// The line that says a save failed, the same after the form and on the command line.
#pragma once

#include <string>

#include "app/disk/file_replace.h"

namespace app {

// "cannot write NAME: REASON", naming the file a link leads to; control characters escaped.
std::string CannotWriteMessage(const std::string& name, const SaveResult& saved);

// "COPY holds NAME as it was before a save that did not finish", said at the start of a run on
// a file that an interrupted rewrite in place left a recovery copy of; empty without one.
std::string RecoveryCopyNote(const std::string& name, const std::string& stateDir);

}  // namespace app
