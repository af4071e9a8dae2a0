// The command-line twin of the form: --print and --json show a directory file, --set changes
// it. The same loading (with its refusals), rules and save as the form; no terminal.
#pragma once

#include <string>
#include <vector>

#include "app/cli/setting.h"
#include "app/document/flag_catalogue.h"
#include "app/formats/directory_file.h"

namespace app {

inline constexpr int kUsageStatus = 2;  // the exit status of a usage error

struct ActionOutcome {
  int status = 1;       // the exit status: a failure until the action did what it was asked
  std::string output;   // for stdout
  std::string message;  // for stderr, or empty: lines without "plv-edit: ", the last without its
                        // line end
  std::string note;     // lines for stderr before the rest, as message, or empty
};

enum class PrintFormat { kLines, kJson };

// Loads the file and gives its fields and flags in the format; the file is only read. A
// missing file is an error here: there is nothing to show. The note tells of a recovery copy
// that an unfinished save left (in the file's directory or in stateDir, the program's state
// directory).
ActionOutcome PrintFile(const std::string& name, PrintFormat format, const std::string& stateDir);

// Loads the file, applies the settings (checked by ParseSettings before) in order and saves
// it; a missing file is created. The flags are written in the order of the catalogue found in
// the first of cataloguePlaces that holds one, as the form writes them, so that the same
// content gives the same bytes either way. A save that dropped lines the format does not hold
// says so in the message, the status staying 0. A recovery copy goes to stateDir when the
// file's directory takes none; the note tells of one that an unfinished save left.
ActionOutcome SetFile(const std::string& name, const std::vector<Setting>& settings,
                      const std::vector<std::string>& cataloguePlaces, const std::string& stateDir);

// SetFile's work once the file is loaded: applies the settings to file, loaded from name, and
// saves it under checks (which come to expect the file as loaded), the flags in the order of
// catalogue.
ActionOutcome SetLoadedFile(const std::string& name, LoadedFile& file,
                            const std::vector<Setting>& settings, const FlagCatalogue& catalogue,
                            SaveChecks checks);

// What --set says of the save of document to name: nothing, or the lines it dropped (status
// 0), or why it was not written (status 1).
ActionOutcome SetOutcome(const std::string& name, const Document& document,
                         const SaveResult& saved);

}  // namespace app
