// Saving many files at about the cost of one flush for all of them: on a journalling file
// system each file's flush of its own commits the journal, which a run over a folder of a
// thousand files feels.
#pragma once

#include <string>
#include <vector>

#include "app/disk/file_replace.h"

namespace app {

// One file of a save of many: what SaveFile is given.
struct FileSave {
  std::string name;
  std::string bytes;
  SaveChecks checks;
};

// Saves each file as SaveFile does, with its checks and to the same outcome, but a group of
// files at a time: each file is locked and checked and its stand-in written, then all the
// stand-ins are flushed back to back, then each file is looked at once more and its stand-in
// renamed over it. So no name takes a stand-in before the stand-in's bytes are on the disk,
// and a refused or failed file keeps its old bytes and leaves no stand-in. A file written in
// place is saved whole when its turn comes. The results are in the order of saves.
std::vector<SaveResult> SaveFiles(const std::vector<FileSave>& saves);

}  // namespace app
