// Who makes a new name in a folder durable: a save that renames a new file into place flushes
// the folder after it, unless its caller saves many files there and flushes the folder once
// after the last.
#pragma once

#include <string>

namespace app {

enum class FolderFlush { kEachSave, kByCaller };

// Flushes the folder's entries to the disk; 0, or the errno of the step that failed.
int FlushFolder(const std::string& folder);

}  // namespace app
