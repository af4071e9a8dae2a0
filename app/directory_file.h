// Loading a directory file into the record and flag slots, and saving it in canonical form.
#pragma once

#include <string>

#include "app/entry_record.h"
#include "app/text_reader.h"

namespace app {

// Fills record and flags from the file; a file that cannot be read or whose version is not
// "2.00" loads nothing.
void LoadDirectoryFile(const std::string& name, EntryRecord& record, FlagSet& flags);
// The same from a reader already open (or not), which it closes.
void LoadDirectoryFile(TextReader& reader, EntryRecord& record, FlagSet& flags);

struct SaveResult {
  bool ok = true;
  std::string reason;  // why the save failed, for the user
};

// The canonical bytes: "2.00", the sixteen trimmed fields, then one "N " line per flag, every
// line ending CR LF. With a flag list the checked items give their catalogue flag numbers
// (1-40, each once, in list order); without one (empty list) the loaded flags are kept.
std::string CanonicalBytes(const EntryRecord& record, const FlagList& list, const FlagSet& loaded);

// Replaces the file atomically with the canonical bytes; on any failure the file is untouched.
SaveResult SaveDirectoryFile(const std::string& name, const EntryRecord& record,
                             const FlagList& list, const FlagSet& loaded);

}  // namespace app
