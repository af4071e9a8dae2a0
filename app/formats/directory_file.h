// Loading a directory file into the record and flag slots, and saving it in canonical form.
#pragma once

#include <optional>
#include <string>

#include "app/disk/file_replace.h"
#include "app/disk/file_stamp.h"
#include "app/disk/regular_file.h"
#include "app/disk/save_batch.h"
#include "app/document/document.h"
#include "app/document/flag_catalogue.h"
#include "app/formats/text_reader.h"

namespace app {

// A directory file as the run edits it: what it held, and what it was on disk when loaded.
struct LoadedFile {
  Document document;
  FileStamp stamp;  // kMissing for a file that does not exist yet; its bytes when small
};

// What loading gives: the file to edit, or why it must not be edited.
struct LoadResult {
  std::optional<LoadedFile> file;
  std::string refusal;  // one line naming the file, when file is empty
};

// Loads the named file. A missing or empty (0 bytes) file gives a blank document; a file that
// is not a regular file, cannot be read, or whose first item is not "2.00" is refused.
LoadResult LoadDirectoryFile(const std::string& name);

// Loads a file opened already (OpenRegularFile, OpenRegularFileIn) as LoadDirectoryFile does,
// taking over its descriptor; name is the file's name in messages.
LoadResult LoadOpenedFile(const std::string& name, const OpenedFile& opened);

// The record and flags of the text the reader holds (which it closes), with the lines after
// the fields that set no flag 1-40 counted as dropped; nothing when its first item is not
// "2.00".
std::optional<Document> ReadDirectoryFile(TextReader& reader);

// The canonical bytes: "2.00", the sixteen trimmed fields, then one "N " line per flag that is
// set, every line ending CR LF. The flags come in the catalogue's order (each once, where its
// number first stands), then, ascending, those the catalogue does not list, so that flags the
// user never saw survive (all of them ascending without a catalogue).
std::string CanonicalBytes(const EntryRecord& record, const FlagCatalogue& catalogue,
                           const FlagSet& flags);

// (Many files, CanonicalBytes of each, are saved together by SaveFiles.)
// Writes the canonical bytes to the file as SaveFile does: replaced where a new file can stand
// in for it exactly, else rewritten in place; checks may ask that it still be as loaded.
SaveResult SaveDirectoryFile(const std::string& name, const Document& document,
                             const FlagCatalogue& catalogue, const SaveChecks& checks = {});

}  // namespace app
