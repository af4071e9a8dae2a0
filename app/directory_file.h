// Loading a directory file into the record and flag slots, and saving it in canonical form.
#pragma once

#include <string>

#include "app/entry_record.h"
#include "app/file_replace.h"
#include "app/flag_catalogue.h"
#include "app/text_reader.h"

namespace app {

// The record and flags of the file; a file that cannot be read or whose version is not
// "2.00" gives a blank document.
Document LoadDirectoryFile(const std::string& name);
// The same from a reader already open (or not), which it closes.
Document LoadDirectoryFile(TextReader& reader);

// The canonical bytes: "2.00", the sixteen trimmed fields, then one "N " line per flag, every
// line ending CR LF. With a catalogue its entries that are on give their flag numbers (1-40,
// each once, in catalogue order); without one (empty) the loaded flags are kept.
std::string CanonicalBytes(const EntryRecord& record, const FlagCatalogue& catalogue,
                           const FlagSet& loaded);

// Replaces the file atomically with the canonical bytes; on any failure the file is untouched.
SaveResult SaveDirectoryFile(const std::string& name, const Document& document,
                             const FlagCatalogue& catalogue);

}  // namespace app
