// The twin on several boards at once: the FILE words name files and folders (a folder stands
// for its boards, board_folder.h), read in one run, so that a folder of a thousand boards is
// shown or changed at about the cost of reading its files.
#pragma once

#include <string>
#include <vector>

#include "app/cli/print_and_set.h"
#include "app/cli/setting.h"

namespace app {

// Each board of the files and folders in words, in their order: --print's lines each behind
// the file's name and a colon (as grep -H), or one JSON object a line. A file or folder that
// cannot be read is named on stderr (status 1) and the others are shown all the same. A
// board's recovery copy, left by an unfinished save (beside it or in stateDir), is told of.
ActionOutcome PrintBoards(const std::vector<std::string>& words, PrintFormat format,
                          const std::string& stateDir);

// Loads every board of the files and folders in words first, each file once however often it
// is named: when any is refused, none is written (status 1, each refusal named). Then applies
// the settings to each and saves it, every failure named on a line of its own (status 1 when
// any failed). Each file is flushed as it is saved, and each folder once after the last. A
// recovery copy goes to stateDir when a file's folder takes none.
ActionOutcome SetBoards(const std::vector<std::string>& words, const std::vector<Setting>& settings,
                        const std::vector<std::string>& cataloguePlaces,
                        const std::string& stateDir);

}  // namespace app
